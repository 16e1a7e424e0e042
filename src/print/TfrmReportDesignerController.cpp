/*
 * Keeps a working copy of the print dialog's layout and its name, and changes only that copy until
 * a save. Every setter writes into the copy and calls changed(), which sets the modified flag.
 * save, saveAs and a No answer in closeQuery clear that flag again. Sections are addressed by
 * index paths that collect builds in depth-first order, and section and sectionAt walk such a
 * path. Both the preview and the saves ask ReportPaginator::layoutProblem first, so an unprintable
 * layout is shown as a message and never stored.
 */
#include "print/TfrmReportDesignerController.h"

#include "platform/TJEXClock.h"
#include "print/ReportDefaultLayouts.h"
#include "print/TfrmPrintController.h"
#include "print/engine/ReportLayoutCodec.h"
#include "print/engine/ReportPainter.h"
#include "print/engine/ReportPaginator.h"
#include "ui/TGUXDialog.h"

#include <QPainter>

namespace {

// Appends each section before its children, so the list reads depth first: for sections A (holding
// B) and C, the entries are A {0} depth 0, B {0,0} depth 1, C {1} depth 0. The label falls back to
// the pipeline name when the caption is empty.
void collect(const QList<ReportSection>& sections, QList<int> parent, int depth,
             QList<TfrmReportDesignerController::SectionEntry>& out)
{
    for (int i = 0; i < sections.size(); ++i) {
        QList<int> path = parent;
        path.append(i);
        const ReportSection& s = sections[i];
        const QString type = s.type == ReportSectionType::Table ? QStringLiteral("Tabelle") : QStringLiteral("Felder");
        out.append({path, depth, QStringLiteral("%1 (%2)").arg(s.caption.isEmpty() ? s.pipeline : s.caption, type)});
        collect(s.sections, path, depth + 1, out);
    }
}

}  // namespace

TGUXDialog& TfrmReportDesignerController::dialog()
{
    return m_print.dialog();
}

// m_layout is a value member, so edits made here stay in the designer until saveLayout stores
// them.
TfrmReportDesignerController::TfrmReportDesignerController(TfrmPrintController& print)
    : m_print(print), m_layout(print.layout()), m_name(print.form())
{
}

QList<TfrmReportDesignerController::SectionEntry> TfrmReportDesignerController::sections() const
{
    QList<SectionEntry> entries;
    collect(m_layout.sections, {}, 0, entries);
    return entries;
}

// path must not be empty and every index in it must exist; nothing here checks them. Path {1,0} is
// the first child of the second top-level section.
const ReportSection& TfrmReportDesignerController::section(const QList<int>& path) const
{
    const ReportSection* s = &m_layout.sections[path.first()];
    for (int i = 1; i < path.size(); ++i) s = &s->sections[path[i]];
    return *s;
}

// The const_cast only removes the const that the const overload adds; the section itself lives in
// the non-const m_layout.
ReportSection& TfrmReportDesignerController::sectionAt(const QList<int>& path)
{
    return const_cast<ReportSection&>(section(path));
}

QList<ReportField> TfrmReportDesignerController::fields(const QList<int>& path) const
{
    return m_print.data().fields(section(path).pipeline);
}

void TfrmReportDesignerController::setTitle(const QString& title)
{
    // The codec reads no longer title: a longer one would make the saved layout unreadable.
    m_layout.title = title.left(ReportLayoutCodec::kMaxTitle);
    changed();
}

void TfrmReportDesignerController::setPageSize(ReportPageSize size)
{
    m_layout.page.size = size;
    changed();
}

void TfrmReportDesignerController::setOrientation(ReportOrientation orientation)
{
    m_layout.page.orientation = orientation;
    changed();
}

void TfrmReportDesignerController::setMargins(const ReportMargins& margins)
{
    m_layout.page.margins = margins;
    changed();
}

void TfrmReportDesignerController::setFontSize(double points)
{
    m_layout.fontSize = points;
    changed();
}

void TfrmReportDesignerController::setCompanyHeader(bool on)
{
    m_layout.companyHeader = on;
    changed();
}

void TfrmReportDesignerController::setFooter(bool on)
{
    m_layout.footer = on;
    changed();
}

void TfrmReportDesignerController::setSectionVisible(const QList<int>& path, bool visible)
{
    sectionAt(path).visible = visible;
    changed();
}

// Looks the name up among the pipeline's fields and uses the first match; the new column keeps the
// remaining defaults of ReportColumn, such as width 0 and left alignment.
bool TfrmReportDesignerController::addColumn(const QList<int>& path, const QString& displayName)
{
    for (const ReportField& f : fields(path)) {
        if (f.displayName != displayName) continue;
        ReportColumn column;
        column.field = f.name;
        column.header = f.displayName;
        sectionAt(path).columns.append(column);
        changed();
        return true;
    }
    return false;
}

void TfrmReportDesignerController::removeColumn(const QList<int>& path, int column)
{
    QList<ReportColumn>& columns = sectionAt(path).columns;
    if (column < 0 || column >= columns.size()) return;
    columns.removeAt(column);
    changed();
}

void TfrmReportDesignerController::moveColumn(const QList<int>& path, int from, int to)
{
    QList<ReportColumn>& columns = sectionAt(path).columns;
    // An index out of range, or a move onto the same place, changes nothing and leaves the
    // modified flag as it is.
    if (from < 0 || from >= columns.size() || to < 0 || to >= columns.size() || from == to) return;
    columns.move(from, to);
    changed();
}

void TfrmReportDesignerController::setColumn(const QList<int>& path, int column, const ReportColumn& value)
{
    QList<ReportColumn>& columns = sectionAt(path).columns;
    // Writing a value equal to the current one returns early, so an edit that changes nothing does
    // not mark the layout modified.
    if (column < 0 || column >= columns.size() || columns[column] == value) return;
    columns[column] = value;
    changed();
}

QImage TfrmReportDesignerController::previewFirstPage(int widthPx)
{
    // A layout that cannot be printed is not paginated: the preview says why.
    const QString problem = ReportPaginator::layoutProblem(m_layout);
    // The document starts with the layout's page size, so the picture keeps the page's proportions
    // even when pagination is skipped.
    ReportDocument document;
    document.widthMm = m_layout.pageWidthMm();
    document.heightMm = m_layout.pageHeightMm();
    if (problem.isEmpty()) document = ReportPaginator(m_layout, m_print.data(), TJEXClock::today()).run();
    // For A4 portrait and widthPx 300, the height is round(300 * 297 / 210) = 424.
    const int heightPx = qRound(widthPx * document.heightMm / document.widthMm);
    QImage image(widthPx, heightPx, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Resolution from the width, so the page fills the picture.
    const int dotsPerMeter = qRound(widthPx / (document.widthMm / 1000.0));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    // A layout problem takes precedence over an abort reason. When there is neither but there are
    // no pages, the page stays blank.
    const QString failure = problem.isEmpty() ? document.abortReason : problem;
    if (!failure.isEmpty() || document.pages.isEmpty()) {
        painter.setPen(Qt::darkRed);
        painter.drawText(image.rect().adjusted(8, 8, -8, -8), Qt::TextWordWrap, failure);
        return image;
    }
    // Only page 0 is painted, however many pages there are.
    ReportPainter::paintPage(document, 0, painter);
    return image;
}

bool TfrmReportDesignerController::refuseUnprintable() const
{
    const QString problem = ReportPaginator::layoutProblem(m_layout);
    if (problem.isEmpty()) return false;
    m_print.dialog().Error(problem);
    return true;
}

bool TfrmReportDesignerController::save()
{
    // The printability check comes before the name check, so an unprintable layout shows its
    // message even when it has no name yet.
    if (refuseUnprintable()) return false;
    if (m_name.trimmed().isEmpty()) return false;
    if (!m_print.saveLayout(m_name, m_layout)) return false;
    m_modified = false;
    return true;
}

bool TfrmReportDesignerController::saveAs(const QString& name)
{
    if (refuseUnprintable()) return false;
    const QString trimmed = name.trimmed();
    // The replace question is asked only for a non-empty name of at most 100 characters that the
    // store already holds for this kind; any answer but Yes stops before saving.
    if (trimmed.size() <= 100 && !trimmed.isEmpty() && m_print.store().exists(m_print.kind(), trimmed) &&
        m_print.dialog().Question(QStringLiteral("Das Formular \"%1\" existiert bereits.").arg(trimmed) + QStringLiteral("\r\n") +
                                        QStringLiteral("Soll es ersetzt werden ?")) != TGUXButtonId::Yes)
        return false;
    if (!m_print.saveLayout(trimmed, m_layout)) return false;
    // The name changes only after a successful save, so later save() calls go to the new name.
    m_name = trimmed;
    m_modified = false;
    return true;
}

void TfrmReportDesignerController::loadDefault()
{
    // The whole layout, page set-up included, is replaced and counted as a change, so closing
    // without saving asks the close question.
    m_layout = ReportDefaultLayouts::forKind(m_print.kind());
    changed();
}

bool TfrmReportDesignerController::closeQuery(const std::function<QString()>& askName)
{
    // An unchanged layout closes without asking.
    if (!m_modified) return true;
    const int answer = m_print.dialog().Question(QStringLiteral("Formular wurde verändert.") + QStringLiteral("\r\n") +
                                   QStringLiteral("Möchten Sie die Änderungen speichern ?"));
    if (answer == TGUXButtonId::Yes) {
        // With a name, Yes saves under it. Without one, askName is called, and an empty or blank
        // answer keeps the designer open.
        if (!m_name.trimmed().isEmpty()) return save();
        const QString name = askName ? askName() : QString();
        return !name.trimmed().isEmpty() && saveAs(name);
    }
    if (answer == TGUXButtonId::No) {
        // Back to what is stored (the built-in layout when nothing is).
        m_print.selectForm(m_print.form());
        // Clearing the flag after reselecting the stored form lets the close go ahead.
        m_modified = false;
        return true;
    }
    // Any other answer keeps the designer open.
    return false;
}
