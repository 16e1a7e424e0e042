/*
 * Lists a page's texts for checks, and builds the engine's fonts at the 1200 dpi reference.
 */
#include "print/engine/ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

QStringList ReportDocument::pageTexts(int page) const
{
    QStringList texts;
    // A page index out of range gives an empty list.
    if (page < 0 || page >= pages.size()) return texts;
    for (const ReportItem& item : pages[page].items) {
        if (item.kind == ReportItem::Kind::Text) texts.append(item.text);
        if (item.kind == ReportItem::Kind::Rich && item.document) {
            // The blocks whose top lies inside this slice.
            for (QTextBlock b = item.document->begin(); b.isValid(); b = b.next()) {
                const double top = item.document->documentLayout()->blockBoundingRect(b).top();
                // With documentTop 0 and a 10 mm slice (472.44 px), blocks whose tops lie from
                // -0.5 up to just below 471.94 belong to this slice.
                if (top >= item.documentTop - 0.5 && top < item.documentTop + ReportUnits::mmToPx(item.rect.height()) - 0.5)
                    texts.append(b.text());
            }
        }
    }
    return texts;
}

QFont ReportUnits::font(const QString& family, double points, bool bold)
{
    QFont f(family);
    // 9 points become round(9 * 1200 / 72) = 150 pixels; tiny sizes are kept at 1 pixel at least.
    f.setPixelSize(qMax(1, qRound(points * kDpi / 72.0)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
