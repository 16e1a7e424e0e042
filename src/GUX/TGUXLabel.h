#pragma once

#include "GUX/GUXColor.h"
#include "GUX/GUXGlobal.h"
#include "GUX/TGUXTagged.h"

#include <QLabel>

// A label with padding blanks, a frame or border lines, and a link mode in
// which the caption turns into an underlined link while the mouse is over it.
class TGUXLabel : public QLabel, public TGUXTagged {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int WhiteSpaces READ WhiteSpaces WRITE setWhiteSpaces)
    Q_PROPERTY(bool Border READ Border WRITE setBorder)
    Q_PROPERTY(bool CaptionLink READ CaptionLink WRITE setCaptionLink)

public:
    explicit TGUXLabel(QWidget* parent = nullptr);
    explicit TGUXLabel(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // Clears the caption (used by TGUXBase::EmptyControls).
    void ValueReset() { setCaption(QString()); }
    // The text drawn: the caption with its padding.
    QString GetLabelText() const;

    int WhiteSpaces() const { return m_whiteSpaces; }
    void setWhiteSpaces(int count);
    TColor BorderColor() const { return m_borderColor; }
    void setBorderColor(TColor color);
    bool Border() const { return m_border; }
    void setBorder(bool on);
    TGUXBorderLine BorderLines() const { return m_borderLines; }
    void setBorderLines(TGUXBorderLine lines) { m_borderLines = lines; }
    int BorderLinesWidth() const { return m_borderLinesWidth; }
    void setBorderLinesWidth(int width) { m_borderLinesWidth = width; }
    bool CaptionLink() const { return m_captionLink; }
    void setCaptionLink(bool on);
    TColor CaptionLinkColor() const { return m_captionLinkColor; }
    void setCaptionLinkColor(TColor color) { m_captionLinkColor = color; }
    TColor FontColor() const { return m_fontColor; }
    void setFontColor(TColor color);
    void setAlignment(Qt::Alignment alignment);
    // Where the caption's text lies in the label.
    QRect captionTextRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void refreshText();
    void applyFontColor(TColor color);

    QString m_caption;
    int m_whiteSpaces = 0;
    TColor m_borderColor = clSilver;
    bool m_border = false;
    TGUXBorderLine m_borderLines = blNone;
    int m_borderLinesWidth = 1;
    bool m_captionLink = false;
    TColor m_captionLinkColor = 0xFF0000;
    TColor m_fontColor = clWindowText;
    TColor m_savedFontColor = clWindowText;
    Qt::CursorShape m_savedCursor = Qt::ArrowCursor;
};
