#pragma once

#include <QList>
#include <QString>

// A report layout as the engine understands it: page set-up, font, title,
// optional company header and footer, and an ordered list of sections. Each
// section shows data of one pipeline ("Projekt", "Aufgaben", ...), either as
// label/value lines per row ("fields") or as a table with one line per row;
// sections may hold sections that are repeated after each of their rows
// (a task followed by its time stamps). The layout is declarative: it holds
// no expressions and no scripts, only which field goes where.
enum class ReportPageSize { A4, A5, Letter };
enum class ReportOrientation { Portrait, Landscape };
enum class ReportSectionType { Fields, Table };
enum class ReportAlignment { Left, Center, Right };
enum class ReportAggregate { None, Sum, Count };

// How a value is turned into text (see ReportValueFormat).
namespace ReportFormat {
inline const QString Plain;                      // as it comes; date-times as dd.MM.yyyy hh:mm
inline const QString Date = QStringLiteral("date");          // dd.MM.yyyy
inline const QString DateTime = QStringLiteral("datetime");  // dd.MM.yyyy hh:mm
inline const QString Time = QStringLiteral("time");          // hh:mm
inline const QString Decimal2 = QStringLiteral("0.00");      // 1.234,50
inline const QString Minutes = QStringLiteral("hh:mm");      // 61 minutes -> 01:01
}  // namespace ReportFormat

struct ReportMargins {
    double left = 6.35, top = 6.35, right = 6.35, bottom = 6.35;  // mm
    bool operator==(const ReportMargins&) const = default;
};

struct ReportPageSetup {
    ReportPageSize size = ReportPageSize::A4;
    ReportOrientation orientation = ReportOrientation::Portrait;
    ReportMargins margins;
    bool operator==(const ReportPageSetup&) const = default;
};

struct ReportColumn {
    QString field;                 // field name in the section's pipeline
    QString header;                // table header, or the label of a fields line
    double width = 0;              // mm; 0 shares the width left over
    ReportAlignment alignment = ReportAlignment::Left;
    QString format;                // one of ReportFormat
    ReportAggregate aggregate = ReportAggregate::None;
    bool operator==(const ReportColumn&) const = default;
};

struct ReportSection {
    ReportSectionType type = ReportSectionType::Table;
    QString pipeline;
    QString caption;               // printed above the section when not empty
    bool visible = true;
    QList<ReportColumn> columns;
    QList<ReportSection> sections;  // repeated after each row of this section
    bool operator==(const ReportSection& other) const;
};

struct ReportLayout {
    QString title;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;            // points
    bool companyHeader = true;      // "Firma" name, address and logo on top of every page
    bool footer = true;             // date and "Seite N von M" at the bottom of every page
    ReportPageSetup page;
    QList<ReportSection> sections;
    bool operator==(const ReportLayout& other) const;

    // Page size in mm, orientation applied.
    double pageWidthMm() const;
    double pageHeightMm() const;
};
