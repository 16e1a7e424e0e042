/*
 * Measures a stamp's span for the editor while the user types: SignedMinutes counts whole minutes
 * through the wall clock, Check tells what is wrong, and MinutesText and FaultText give the label
 * texts. An invalid begin or end, as in a half-typed field, yields 0 minutes and no fault.
 */
#include "workspace/times/core/TTimeSpanCheck.h"

#include "platform/TJEXWallClock.h"
#include "workspace/times/core/TTimeEditorController.h"

const char* const TTimeSpanCheck::TooLongText =
    "Ein Zeitstempel darf höchstens 31 Tage lang sein! Bitte das Bis-Datum/Zeit prüfen.";

qint64 TTimeSpanCheck::SignedMinutes(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    return TJEXWallClock::minutesBetween(from, to);
}

TTimeSpanCheck::Fault TTimeSpanCheck::Check(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid())
        return Fault::None;
    // Seconds count here as at saving: 10:00:30 to 10:00:10 is inverted.
    if (TJEXWallClock::secondsBetween(from, to) < 0)
        return Fault::EndBeforeBegin;
    // Exactly MaxMinutes still passes; one minute more is TooLong.
    if (SignedMinutes(from, to) > MaxMinutes)
        return Fault::TooLong;
    return Fault::None;
}

QString TTimeSpanCheck::MinutesText(const QDateTime& from, const QDateTime& to)
{
    return QString::number(SignedMinutes(from, to)) + QStringLiteral(" min.");
}

QString TTimeSpanCheck::FaultText(Fault fault)
{
    switch (fault) {
    case Fault::EndBeforeBegin: return QString::fromUtf8(TTimeEditorController::EndBeforeBeginText);
    case Fault::TooLong: return QString::fromUtf8(TooLongText);
    // None falls out of the switch and gives the empty string, which the caller shows as no fault
    // text.
    case Fault::None: break;
    }
    return {};
}
