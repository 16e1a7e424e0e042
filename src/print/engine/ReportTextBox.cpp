#include "print/engine/ReportTextBox.h"

#include "platform/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace {

// Turns every point size of a read rich text into a pixel size on the
// reference, so the document measures and paints alike on every device.
// The sized runs are collected first and changed in one edit block: the
// document is laid out once, not again after every run.
void toReferencePixels(QTextDocument& document, const QFont& baseFont)
{
    document.setDefaultFont(baseFont);
    struct Run {
        int position, length, pixels;
    };
    QList<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const double points = fragment.charFormat().fontPointSize();
            if (points <= 0) continue;
            runs.append({fragment.position(), fragment.length(), qMax(1, qRound(points * ReportUnits::kDpi / 72.0))});
        }
    }
    if (runs.isEmpty()) return;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Run& run : std::as_const(runs)) {
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        QTextCharFormat sized;
        sized.setProperty(QTextFormat::FontPixelSize, run.pixels);
        cursor.mergeCharFormat(sized);
    }
    cursor.endEditBlock();
}

}  // namespace

ReportTextBox::ReportTextBox(const QString& text, const QFont& font, double widthMm, ReportAlignment alignment)
    : m_font(font), m_width(widthMm)
{
    if (text.isEmpty()) return;
    if (RtfReader::isRtf(text))
        layoutRich(text);
    else
        layoutPlain(text, alignment);
}

void ReportTextBox::layoutPlain(const QString& text, ReportAlignment alignment)
{
    QString prepared = text;
    prepared.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    prepared.replace(QLatin1Char('\r'), QChar::LineSeparator);
    while (prepared.endsWith(QChar::LineSeparator)) prepared.chop(1);

    QTextLayout layout(prepared, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    const double widthPx = ReportUnits::mmToPx(m_width);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthPx);
        line.setPosition(QPointF(0, y));
        Line l;
        l.top = ReportUnits::pxToMm(y);
        l.height = ReportUnits::pxToMm(line.height());
        l.ascent = ReportUnits::pxToMm(line.ascent());
        l.text = prepared.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
        const double free = widthPx - line.naturalTextWidth();
        if (alignment == ReportAlignment::Right) l.x = ReportUnits::pxToMm(free);
        if (alignment == ReportAlignment::Center) l.x = ReportUnits::pxToMm(free / 2);
        m_lines.append(l);
        y += line.height();
    }
    layout.endLayout();
}

void ReportTextBox::layoutRich(const QString& rtf)
{
    m_document = std::make_shared<QTextDocument>();
    RtfReader::read(rtf, m_document.get());
    toReferencePixels(*m_document, m_font);
    m_document->setDocumentMargin(0);
    m_document->setTextWidth(ReportUnits::mmToPx(m_width));
    auto* docLayout = m_document->documentLayout();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QRectF blockRect = docLayout->blockBoundingRect(block);
        QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            Line l;
            l.top = ReportUnits::pxToMm(blockRect.top() + line.y());
            l.height = ReportUnits::pxToMm(line.height());
            m_lines.append(l);
        }
    }
    // Paragraph spacing after the last line belongs to the box too.
    if (!m_lines.isEmpty()) {
        const double total = ReportUnits::pxToMm(docLayout->documentSize().height());
        if (total > heightMm()) m_lines.last().height += total - heightMm();
    }
}

QList<double> ReportTextBox::lineBottoms() const
{
    QList<double> bottoms;
    for (const Line& l : m_lines) bottoms.append(l.top + l.height);
    return bottoms;
}

void ReportTextBox::emitItems(double from, double to, double x, double y, QList<ReportItem>& out) const
{
    constexpr double kTolerance = 0.001;
    double richTop = -1, richBottom = -1;
    for (const Line& l : m_lines) {
        if (l.top < from - kTolerance || l.top >= to - kTolerance) continue;
        if (m_document) {
            if (richTop < 0) richTop = l.top;
            richBottom = l.top + l.height;
            continue;
        }
        ReportItem item;
        item.kind = ReportItem::Kind::Text;
        item.rect = QRectF(x + l.x, y + l.top - from, m_width - l.x, l.height);
        item.text = l.text;
        item.font = m_font;
        item.ascent = l.ascent;
        out.append(item);
    }
    if (m_document && richTop >= 0) {
        ReportItem item;
        item.kind = ReportItem::Kind::Rich;
        item.rect = QRectF(x, y + richTop - from, m_width, richBottom - richTop);
        item.document = m_document;
        item.documentTop = ReportUnits::mmToPx(richTop);
        out.append(item);
    }
}
