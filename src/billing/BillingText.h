#pragma once

#include "platform/Decimal.h"

#include <QString>

// The texts and hours of billing positions, from the two transfer settings of
// the global settings ("ZEITEN_STEMPEL": SET_DATETIME 0..4, SET_PROJECTNAME 0..3).
namespace BillingText {

// Hours of one stamp: whole minutes (absolute) / 60, commercially to 2 decimals.
Decimal stampHours(qint64 minutes);
// One line per stamp by the date/time setting, ending in CR LF; empty for 0 and unknown modes.
// Dates are given as "dd.mm.yyyy" texts.
QString stampLine(qint64 minutes, int mode, const QString& startDate, const QString& endDate);
// "Projekt: <name>" CR LF at the start of every position text for setting 1.
QString projectHeader(const QString& projectName, int projectNameSetting);
// The subject with the project line before it for settings 2 and 3.
QString projectSubject(const QString& subject, const QString& projectName, int projectNameSetting);
// BEZEICHNUNG: a task position is subject, CR CR, text; a project position its text.
QString description(const QString& kind, const QString& subject, const QString& text);
// FTimeRecords: ids joined by commas.
void addStampId(QString& list, qint64 id);

}  // namespace BillingText
