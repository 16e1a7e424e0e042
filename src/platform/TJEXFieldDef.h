#pragma once

#include <QString>
#include <QVariant>
#include <functional>

// Kinds of data set fields. TINYINT(1) columns come in as Boolean.
enum class TJEXFieldKind { String, Integer, LargeInt, Float, Boolean, DateTime, Date, Time, Blob };

// How one field of a data set is shown and edited. Settings given before
// open() are kept by name across re-opens (like design-time fields).
struct TJEXFieldDef {
    QString name;
    TJEXFieldKind kind = TJEXFieldKind::String;
    bool kindFixed = false;          // kind set by the program, not taken from the result
    bool calculated = false;         // filled by the data set's onCalcFields
    bool readOnly = false;           // never written by generated statements or binders
    bool required = false;
    bool visible = true;             // offered as a grid column by the table model
    QString displayLabel;            // column header; the name when empty
    // Dates: a QDateTime format ("dd.MM.yyyy hh:mm"). Numbers: a Delphi-like
    // pattern ("0 %", "#,0 min.;-#,0 min.", "0.00"), see TJEXDisplayFormat.
    QString displayFormat;
    QVariant defaultValue;           // the program's default for new rows (after the server's)
    std::function<QString(const QVariant&)> onGetText;  // overrides the display text
    int sqlIndex = -1;               // column in the result; -1 for calculated fields

    QString label() const { return displayLabel.isEmpty() ? name : displayLabel; }
};
