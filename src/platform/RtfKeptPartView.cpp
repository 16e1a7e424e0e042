/*
 * Sizes and paints the object characters of kept parts for a document layout, through one shared
 * handler instance. Both methods read the part back from the format and use its font. Hidden parts
 * take no width and draw nothing, parts without shown text draw a narrow shaded block, and the
 * others draw their text on a light shade.
 */
#include "platform/RtfKeptPartView.h"

#include "platform/RtfKeptPart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextDocument>

namespace {
constexpr double kPadding = 2.0;

QFont fontOf(const QTextDocument* document, const QTextFormat& format)
{
    const QTextCharFormat chars = format.toCharFormat();
    QFont font = chars.font().resolve(document->defaultFont());
    // Super- and subscript runs shrink the part's font to 70% of its point size.
    if (chars.verticalAlignment() == QTextCharFormat::AlignSuperScript
        || chars.verticalAlignment() == QTextCharFormat::AlignSubScript)
        font.setPointSizeF(font.pointSizeF() * 0.7);
    return font;
}
}  // namespace

RtfKeptPartView* RtfKeptPartView::instance()
{
    static RtfKeptPartView view;
    return &view;
}

QSizeF RtfKeptPartView::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    const RtfKeptPart part = RtfKeptPart::of(format);
    const QFontMetricsF metrics(fontOf(document, format));
    if (part.hidden)
        return {0.0, metrics.ascent()};
    if (part.shownText.isEmpty())
        return {qMax(4.0, metrics.averageCharWidth() * 0.6), metrics.ascent()};
    return {metrics.horizontalAdvance(part.shownText) + 2 * kPadding, metrics.ascent()};
}

void RtfKeptPartView::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                 const QTextFormat& format)
{
    const RtfKeptPart part = RtfKeptPart::of(format);
    if (part.hidden)
        return;
    const QFont font = fontOf(document, format);
    const QFontMetricsF metrics(font);
    // The ground reaches below the base line, as far as the text's letters do.
    const QRectF ground(rect.left(), rect.top(), rect.width(), rect.height() + metrics.descent());
    painter->save();
    const QColor text = painter->pen().color();
    if (part.shownText.isEmpty()) {
        QColor marker = text;
        marker.setAlpha(110);
        painter->fillRect(ground.adjusted(1, ground.height() * 0.25, -1, 0), marker);
    } else {
        QColor shade = text;
        shade.setAlpha(40);
        painter->fillRect(ground, shade);
        painter->setFont(font);
        painter->drawText(QPointF(rect.left() + kPadding, rect.bottom()), part.shownText);
    }
    painter->restore();
}
