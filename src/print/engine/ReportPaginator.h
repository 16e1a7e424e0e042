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
class ReportPaginator {
public:
    ReportPaginator(const ReportLayout& layout, ReportDataSource& data, const QDate& printDate);
    ReportDocument run();

    static constexpr const char* kCompanyPipeline = "Firma";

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

    void startPage();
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
    void addText(const QString& text, const QFont& font, double x, double width, ReportAlignment alignment);
    void addLine(double x1, double x2, double y);
    double bodyWidth() const;
    double bodyBottom() const;
    ReportPage& page() { return m_doc.pages.last(); }

    const ReportLayout& m_layout;
    ReportDataSource& m_data;
    QDate m_printDate;
    ReportDocument m_doc;
    QFont m_font, m_bold, m_titleFont;
    double m_y = 0;            // next free position on the current page, mm
    double m_bodyTop = 0;      // where content starts on the current page
    TableState* m_innermost = nullptr;  // the table being printed, for headers after a break
};
