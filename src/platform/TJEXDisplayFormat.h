#pragma once

#include "platform/TJEXFieldDef.h"

#include <QString>
#include <QVariant>

// Display texts of field values, the way the program's lists show them:
// German number separators, dates as dd.MM.yyyy, Delphi-like number patterns.
class TJEXDisplayFormat {
public:
    static QString text(const QVariant& value, TJEXFieldKind kind, const QString& format);
    // Number pattern with sections "positive;negative;zero": 0 digit, # optional
    // digit, "," thousands separator (shown as "."), "." decimal point (shown as
    // ","), other characters literal, text in quotes literal.
    static QString formatFloat(double value, const QString& pattern);
};
