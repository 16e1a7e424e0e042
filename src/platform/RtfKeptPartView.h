#pragma once

#include <QObject>
#include <QTextObjectInterface>

// Draws the kept parts of an RTF text (see RtfKeptPart): their shown text on
// a light grey ground, which tells that it cannot be edited, or a small
// marker where nothing can be shown.
class RtfKeptPartView : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static RtfKeptPartView* instance();

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    RtfKeptPartView() = default;
};
