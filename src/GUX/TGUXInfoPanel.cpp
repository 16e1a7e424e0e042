/*
 * Builds the dialog header from two child labels: a fixed 48-pixel image box at (4,4) and a
 * rich-text caption label to its right at captionIndent. Headline and head text are stored
 * separately and recombined into m_caption on every change, and displayMarkup rewrites the point
 * sizes in it before the label sees it. The header image is resolved lazily in paintEvent, which
 * prefers the collection, scaled to the box, over the plain image list. On scaled forms, painting
 * also sets the caption band to HeaderHeight + 1, and that relays out the caption label.
 */
#include "GUX/TGUXInfoPanel.h"

#include "GUX/TGUXStyle.h"

#include <QRegularExpression>

#include "GUX/TGUXImageList.h"

#include <QLabel>
#include <QPainter>
#include <QVariant>

namespace {
constexpr int imageSize = 48;
constexpr int captionIndent = 60;
constexpr int captionTopIndent = 10;
constexpr TColor panelColor = 0xF5F5F5;
constexpr TColor captionColor = clWhite;

// Forms are scaled unless they say otherwise.
bool isScaledForm(const QWidget* form)
{
    // A missing window or a window without a "Scaled" property counts as scaled; only an explicit
    // false opts out.
    const QVariant scaled = form ? form->property("Scaled") : QVariant();
    return !scaled.isValid() || scaled.toBool();
}
} // namespace

TGUXInfoPanel::TGUXInfoPanel(QWidget* parent)
    : QFrame(parent)
    , m_imageBox(new QLabel(this))
    , m_captionLabel(new QLabel(this))
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, GUXColor::toQColor(panelColor));
    setPalette(pal);
    m_imageBox->setScaledContents(true);
    m_imageBox->setGeometry(4, 4, imageSize, imageSize);
    m_captionLabel->setTextFormat(Qt::RichText);
    m_captionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_captionLabel->setWordWrap(false);
    // The image box was created first, so the caption label would otherwise stack above it.
    m_imageBox->raise();
    layoutParts();
}

// The caption's font sizes are points; Qt reads <font size> as the HTML
// scale 1 to 7, so the label gets them as a style.
QString TGUXInfoPanel::displayMarkup(const QString& caption)
{
    static const QRegularExpression fontSize(QStringLiteral("<font size=\"(\\d+)\">"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString markup = caption;
    // For example <font size="14"> becomes <font style="font-size:14pt">. Only opening tags are
    // rewritten; closing tags such as </FONT> stay, since HTML tag names ignore case.
    markup.replace(fontSize, QStringLiteral("<font style=\"font-size:\\1pt\">"));
    return markup;
}

void TGUXInfoPanel::setHeadline(const QString& text)
{
    m_headline = text;
    // The headline is inserted without escaping, so its markup renders; the head text is escaped,
    // so a "<" in a project name appears literally.
    m_caption = QStringLiteral("<b><font size=\"14\">") + m_headline + QStringLiteral("</font></b><br>")
        + m_headtext.toHtmlEscaped();
    m_captionLabel->setText(displayMarkup(m_caption));
    updateGeometry();
}

void TGUXInfoPanel::setHeadtext(const QString& text)
{
    m_headtext = text;
    m_caption = QStringLiteral("<b><font size=\"14\">") + m_headline + QStringLiteral("</FONT></b><br>")
        + m_headtext.toHtmlEscaped();
    m_captionLabel->setText(displayMarkup(m_caption));
    updateGeometry();
}

void TGUXInfoPanel::setHeaderImageCollection(TGUXImageList* images)
{
    m_collection = images;
    update();
}

void TGUXInfoPanel::setHeaderImages(TGUXImageList* images)
{
    m_images = images;
    update();
}

void TGUXInfoPanel::setHeaderImageIndex(int index)
{
    if (m_imageIndex == index)
        return;
    // Only an index change marks the image for reloading; setting a collection or image list just
    // asks for a repaint.
    m_imageChanged = true;
    m_imageIndex = index;
    update();
}

// With a collection set, this returns the cached rendering; without one, whatever the image box
// currently shows.
QPixmap TGUXInfoPanel::HeaderPicture() const { return m_collection ? m_buffer : shownImage(); }

void TGUXInfoPanel::setHeaderPicture(const QPixmap& picture)
{
    // Ignored while a collection is set, because updateHeaderImage fills the box from the
    // collection.
    if (m_collection)
        return;
    m_imageBox->setPixmap(picture);
}

QPixmap TGUXInfoPanel::shownImage() const { return m_imageBox->pixmap(); }

// Preferred width is at least 400. The height is the caption band plus one row for the bottom line
// that paintEvent draws.
QSize TGUXInfoPanel::sizeHint() const { return QSize(qMax(400, minimumSizeHint().width()), m_captionHeight + 1); }

QSize TGUXInfoPanel::minimumSizeHint() const
{
    // A long data text (a project name) may still be cut: it must not widen a dialog past the screen.
    constexpr int widestCaption = 560;
    const int caption = qMin(m_captionLabel->sizeHint().width(), widestCaption);
    // For example, a caption hint of 700 is capped at 560, giving 60 + 560 + 8 = 628.
    return QSize(captionIndent + caption + 8, m_captionHeight + 1);
}

void TGUXInfoPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // In the Windows style the band is plain white with a fixed line colour; otherwise the style's
    // colours also fill the whole panel first.
    const bool plain = TGUXStyle::isWindowsStyle();
    if (!plain)
        painter.fillRect(rect(), GUXColor::toQColor(TGUXStyle::panelBackgroundColor()));
    painter.fillRect(QRect(0, 0, width(), m_captionHeight),
                     GUXColor::toQColor(plain ? captionColor : TGUXStyle::gradientEndColor()));
    painter.setPen(GUXColor::toQColor(plain ? TColor(0xE1E1E1) : TGUXStyle::borderColor()));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    updateHeaderImage();
    // With HeaderHeight 60 the band becomes 61. setCaptionHeight returns early when nothing
    // changes, so only the first paint triggers a relayout and another repaint.
    if (isScaledForm(window()))
        setCaptionHeight(m_headerHeight + 1);
}

void TGUXInfoPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutParts();
}

// The image is produced once per index change and then kept.
void TGUXInfoPanel::updateHeaderImage()
{
    if (!m_imageChanged)
        return;
    // The collection image is rendered at the box's own size, while the image list supplies its
    // own image size and the label scales it.
    if (m_collection && m_imageIndex >= 0) {
        m_buffer = m_collection->pixmap(m_imageIndex, m_imageBox->size());
        m_imageBox->setPixmap(m_buffer);
    } else if (m_images && m_imageIndex >= 0) {
        m_buffer = m_images->pixmap(m_imageIndex);
        m_imageBox->setPixmap(m_buffer);
    } else if (m_imageIndex < 0) {
        m_imageBox->clear();
    } else {
        // A valid index with no list leaves the flag set, so the load is retried at the next paint
        // once a list has been assigned.
        return;
    }
    m_imageChanged = false;
}

void TGUXInfoPanel::setCaptionHeight(int height)
{
    if (m_captionHeight == height)
        return;
    m_captionHeight = height;
    layoutParts();
    updateGeometry();
    update();
}

void TGUXInfoPanel::layoutParts()
{
    // At a width of 400 the caption gets 336 by 50 pixels; qMax stops a narrow panel from
    // producing a negative size.
    m_captionLabel->setGeometry(captionIndent, captionTopIndent, qMax(0, width() - captionIndent - 4),
                                qMax(0, m_captionHeight - captionTopIndent));
}
