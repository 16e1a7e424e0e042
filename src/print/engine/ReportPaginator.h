#pragma once

#include "print/engine/ReportDataSource.h"
#include "print/engine/ReportDocument.h"
#include "print/engine/ReportLayout.h"
#include "print/engine/ReportTextBox.h"

#include <QDate>
#include <QFont>

// First pass of the engine: walks a layout over its data and lays the report
// out into a list of pages. Every page gets the company header (when the
// layout has one), the title and the footer ("Seite N von M", known only at
// the end, so footers are added last). Tables repeat their header on each
// page; a row moves to the next page when it does not fit and is cut between
// lines only when it is taller than a whole page.
//
// Every pass of the page loop places at least one line or starts a page on
// which one is placed next, so any layout and any data end: a line taller
// than the room under the title and the table header is printed alone on
// its page (cut off at the page's foot). A report that would run past
// kMaxPages stops with abortReason set.
class ReportPaginator {
public:
    static constexpr int kMaxPages = 10000;
    ReportPaginator(const ReportLayout& layout, ReportDataSource& data, const QDate& printDate,
                    int maxPages = kMaxPages);
    ReportDocument run();

    static constexpr const char* kCompanyPipeline = "Firma";
    // Narrowest room between the left and the right margin, mm.
    static constexpr double kMinBodyWidth = 30;

    // Why a layout cannot be printed (in German, naming the value at fault),
    // or empty: the room between the margins must hold the company header,
    // the title, and for every visible section its caption, its header row
    // and one line of a row.
    static QString layoutProblem(const ReportLayout& layout);

private:
    struct Cell {
        ReportTextBox box;
        double x = 0;  // mm from the left margin
    };
    struct TableState {
        const ReportSection* section = nullptr;
        double indent = 0;
        QList<double> columnX, columnWidth;
        int headerPage = -1;  // page on which the header was last drawn
    };

    struct PageLimitReached {};

    void startPage();
    // A new page with the table's header: the first place for a row on it.
    void breakPage(TableState* table);
    static void computeColumns(const QList<ReportColumn>& columns, double bodyWidth, double indent,
                               QList<double>& columnX, QList<double>& columnWidth);
    void addCompanyHeader();
    void addFooters();
    void printSection(const ReportSection& section, double indent);
    void printFieldsRow(const ReportSection& section, double indent);
    void printTable(const ReportSection& section, double indent);
    void printTotals(TableState& table, const QList<class ReportTotal>& totals);
    void computeColumns(TableState& table) const;
    void drawTableHeader(TableState& table);
    void ensureHeader(TableState* table);
    void placeRow(const QList<Cell>& cells, TableState* table, double paddingMm);
    static double cutBelow(const QList<Cell>& cells, double from, double room);
    struct SectionStart {
        double height = 0;  // caption, header row and one line of a row, mm
        QString name;
    };
    static SectionStart tallestStart(const QList<ReportSection>& sections, const QFont& font, const QFont& bold,
                                     double bodyWidth, double indent);
    void addText(const QString& text, const QFont& font, double x, double width, ReportAlignment alignment);
    void addLine(double x1, double x2, double y);
    double bodyWidth() const;
    double bodyBottom() const;
    ReportPage& page() { return m_doc.pages.last(); }

    const ReportLayout& m_layout;
    ReportDataSource& m_data;
    QDate m_printDate;
    int m_maxPages;
    ReportDocument m_doc;
    QFont m_font, m_bold, m_titleFont;
    double m_y = 0;            // next free position on the current page, mm
    double m_bodyTop = 0;      // where content starts on the current page
    double m_rowTop = 0;       // where rows start on the current page (below a repeated header)
    TableState* m_innermost = nullptr;  // the table being printed, for headers after a break
};
