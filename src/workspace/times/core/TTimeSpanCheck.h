#pragma once

#include "billing/BillingEngine.h"

#include <QDateTime>
#include <QString>

// The span of a stamp as the editor shows it while the user types: signed
// whole minutes, and what is wrong with it (end before begin, or an end so
// far ahead that no stamp can run that long, such as 31.12.9999).
class TTimeSpanCheck {
public:
    enum class Fault { None, EndBeforeBegin, TooLong };

    // The longest stamp taken: what billing accepts (31 days).
    static constexpr qint64 MaxMinutes = BillingEngine::MaxStampMinutes;

    static qint64 SignedMinutes(const QDateTime& from, const QDateTime& to);
    static Fault Check(const QDateTime& from, const QDateTime& to);
    // "-28 min." for an inverted span, as the label shows it.
    static QString MinutesText(const QDateTime& from, const QDateTime& to);
    // The red text for a fault; empty for none.
    static QString FaultText(Fault fault);

    static const char* const TooLongText;
};
