#pragma once

#include "print/engine/ReportLayout.h"
#include "print/engine/ReportMemoryData.h"

#include <QList>
#include <QString>

// Layouts and data the report engine's tests print: a time-stamp list under
// the company's address.
namespace ReportFixture {

inline ReportColumn column(const QString& field, const QString& header, double width = 0, const QString& format = {},
                           ReportAggregate aggregate = ReportAggregate::None)
{
    ReportColumn c;
    c.field = field;
    c.header = header;
    c.width = width;
    c.format = format;
    c.aggregate = aggregate;
    return c;
}

// "Zeitstempelliste": one table over the pipeline "Zeitstempel".
inline ReportLayout stampLayout(const QList<ReportColumn>& columns)
{
    ReportLayout layout;
    layout.title = QStringLiteral("Zeitstempelliste");
    ReportSection table;
    table.pipeline = QStringLiteral("Zeitstempel");
    table.columns = columns;
    layout.sections = {table};
    return layout;
}

// The pipeline "Firma" with the company's one row.
inline void addCompany(ReportMemoryData& data)
{
    data.setPipeline("Firma", {{"NAME1", "Name"}, {"STRASSE", "Straße"}, {"PLZ", "PLZ"}, {"ORT", "Ort"}});
    data.appendRow("Firma", {"Muster GmbH", "Hauptstr. 1", "12345", "Musterstadt"});
}

}  // namespace ReportFixture
