#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <memory>

class QTextDocument;

// A selection of a rich-text editor on the clipboard or in a drag: RTF of
// this program's writer under "text/rtf", so kept parts and pictures keep
// their bytes, and the plain text. Both are made when first asked for (a
// selection goes to the X11 selection clipboard whenever it changes).
class RtfMimeData : public QMimeData {
    Q_OBJECT

public:
    static constexpr const char* kRtfType = "text/rtf";

    explicit RtfMimeData(std::unique_ptr<QTextDocument> selection);
    ~RtfMimeData() override;

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::unique_ptr<QTextDocument> m_selection;
    mutable QByteArray m_rtf;
    mutable QString m_text;
    mutable bool m_rtfMade = false;
    mutable bool m_textMade = false;
};
