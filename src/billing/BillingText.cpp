/*
 * Builds the pieces of billing position texts and their hours: a stamp's hours, its line by the
 * date/time mode, the project line at the start of the text (setting 1) or above the subject
 * (settings 2 and 3), and the comma list of stamp ids.
 */
#include "billing/BillingText.h"

#include <cstdlib>

namespace BillingText {

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

Decimal stampHours(qint64 minutes)
{
    // Example: 50 minutes give 50/60 = 0.8333, commercially 0.83 hours; -90 minutes count as 1.50.
    return Decimal::fromInt(std::llabs(minutes)).div(Decimal::fromInt(60), 2, Decimal::Commercial);
}

QString stampLine(qint64 minutes, int mode, const QString& startDate, const QString& endDate)
{
    // The minutes in this line keep their sign, unlike stampHours.
    const QString time = QStringLiteral(" Zeit %1 min.").arg(minutes);
    const QString range = QStringLiteral("Von ") + startDate + QStringLiteral(" bis ") + endDate;
    switch (mode) {
    case 1:
        return endDate + CrLf;
    case 2:
        return endDate + time + CrLf;
    case 3:
        return range + CrLf;
    case 4:
        return range + time + CrLf;
    default:
        return {};
    }
}

QString projectHeader(const QString& projectName, int projectNameSetting)
{
    return projectNameSetting == 1 ? QStringLiteral("Projekt: ") + projectName + CrLf : QString();
}

QString projectSubject(const QString& subject, const QString& projectName, int projectNameSetting)
{
    if (projectNameSetting == 2 || projectNameSetting == 3)
        return QStringLiteral("Projekt: ") + projectName + CrLf + subject;
    return subject;
}

QString description(const QString& kind, const QString& subject, const QString& text)
{
    return kind == QLatin1String("A") ? subject + QStringLiteral("\r\r") + text : text;
}

void addStampId(QString& list, qint64 id)
{
    if (!list.isEmpty())
        list += u',';
    list += QString::number(id);
}

}  // namespace BillingText
