/*
 * Implements a QLabel whose displayed text is derived from the caption. The caption is kept in
 * m_caption, and every setting that affects the padding (caption, white spaces, border, alignment)
 * rebuilds QLabel's text through GetLabelText. Painting draws border lines over the normal label.
 * In link mode, mouse tracking lets a move over the caption's text rectangle switch the colour,
 * underline and cursor, and leaving the label restores the colour and cursor saved on entry.
 */
#include "GUX/TGUXLabel.h"

#include "GUX/TGUXBorderLinePainter.h"
#include "GUX/TGUXStyle.h"

#include <QEnterEvent>
#include <QPainter>

TGUXLabel::TGUXLabel(QWidget* parent)
    : QLabel(parent)
{
    // Plain text, so a caption containing markup characters is shown literally.
    setTextFormat(Qt::PlainText);
    QLabel::setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

TGUXLabel::TGUXLabel(const QString& caption, QWidget* parent)
    : TGUXLabel(parent)
{
    setCaption(caption);
}

void TGUXLabel::setCaption(const QString& caption)
{
    m_caption = caption;
    refreshText();
}

QString TGUXLabel::GetLabelText() const
{
    if (m_whiteSpaces == 0)
        return m_caption;
    const bool centred = alignment() & Qt::AlignHCenter;
    // With WhiteSpaces 2 and left alignment, three blanks go before the caption; a centred label
    // or a negative count gets no padding at all.
    const QString pad = (centred || m_whiteSpaces < 0) ? QString() : QString(m_whiteSpaces + 1, QLatin1Char(' '));
    if (m_border || m_borderLines == blFrame)
        return pad + m_caption + pad;
    if (alignment() & Qt::AlignRight)
        return m_caption + pad;
    return pad + m_caption;
}

void TGUXLabel::setWhiteSpaces(int count)
{
    m_whiteSpaces = count;
    refreshText();
}

void TGUXLabel::setBorderColor(TColor color)
{
    m_borderColor = color;
    update();
}

void TGUXLabel::setBorder(bool on)
{
    m_border = on;
    refreshText();
}

void TGUXLabel::setCaptionLink(bool on)
{
    if (m_captionLink == on)
        return;
    m_captionLink = on;
    setMouseTracking(on);
}

void TGUXLabel::setFontColor(TColor color)
{
    m_fontColor = color;
    applyFontColor(color);
}

void TGUXLabel::applyFontColor(TColor color)
{
    QPalette pal = palette();
    // clWindowText maps to the default palette's colour, so the label follows the application
    // palette instead of a fixed value.
    if (color == clWindowText)
        pal.setColor(QPalette::WindowText, QPalette().color(QPalette::WindowText));
    else
        pal.setColor(QPalette::WindowText, GUXColor::toQColor(color));
    setPalette(pal);
}

void TGUXLabel::setAlignment(Qt::Alignment alignment)
{
    QLabel::setAlignment(alignment);
    refreshText();
}

void TGUXLabel::refreshText()
{
    QLabel::setText(GetLabelText());
    update();
}

void TGUXLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    const TColor styleBorder = TGUXStyle::editBorderColor();
    // The style's edit border colour overrides BorderColor unless the style returns clNone.
    const TColor frameColor = styleBorder != clNone ? styleBorder : m_borderColor;
    if (m_border)
        m_borderLines = blFrame; // for good: turning Border off keeps the frame
    QPainter painter(this);
    TGUXBorderLinePainter::paint(painter, m_borderLines, size(), 0, frameColor, m_borderLinesWidth);
}

QRect TGUXLabel::captionTextRect() const
{
    const QFontMetrics metrics(font());
    const int w = metrics.horizontalAdvance(m_caption);
    const int h = metrics.height();
    const QRect r = rect();
    int left = r.left();
    if (!hasScaledContents() && (alignment() & Qt::AlignRight))
        left = r.right() + 1 - w;
    else if (alignment() & Qt::AlignHCenter)
        left = int(r.width() / 2.0 - w / 2.0);
    int top = r.top();
    int bottom = r.top() + h;
    if (alignment() & Qt::AlignVCenter) {
        // For a height of 20 and a text height of 14, this gives a top of 3 and a bottom of 17.
        top = int(r.height() / 2.0 - h / 2.0);
        bottom = int(r.height() / 2.0 + h / 2.0);
    } else if (alignment() & Qt::AlignBottom) {
        top = r.height() - h;
        bottom = r.bottom() + 1;
    }
    return QRect(QPoint(left, top), QPoint(left + w - 1, bottom - 1));
}

void TGUXLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (!m_captionLink)
        return;
    // The link colour itself is never saved, so leaving the label restores the colour that was set
    // before hovering.
    if (m_fontColor != m_captionLinkColor)
        m_savedFontColor = m_fontColor;
    if (cursor().shape() != Qt::PointingHandCursor)
        m_savedCursor = cursor().shape();
}

void TGUXLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    if (!m_captionLink || m_caption.isEmpty())
        return;
    // Moving off the text but staying on the label keeps the link look.
    if (captionTextRect().contains(event->position().toPoint())) {
        m_fontColor = m_captionLinkColor;
        applyFontColor(m_captionLinkColor);
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        setCursor(Qt::PointingHandCursor);
    }
}

void TGUXLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (!m_captionLink)
        return;
    // Runs on every leave in link mode, even when the mouse never reached the text.
    m_fontColor = m_savedFontColor;
    applyFontColor(m_savedFontColor);
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
    setCursor(m_savedCursor);
}
