#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// Another stamp of the same user that shares time with a stamp about to be
// saved (a running one counts from its begin on). Meeting ends (09:00 to
// 09:00) are no overlap.
struct TTimeOverlap {
    bool found = false;
    QDateTime begin;
    QDateTime end;  // invalid: still running
};

class TTimeOverlapCheck {
public:
    static TTimeOverlap Find(const QSqlDatabase& db, int userId, int ownStampId, const QDateTime& from,
                             const QDateTime& to);
    // The question before saving; the user may go on.
    static QString QuestionText(const TTimeOverlap& overlap);
};
