/*
 * Collects the messages of the SQL logging category while a callable runs. during points a
 * file-level pointer at a local list, switches that category's debug output on and installs a
 * handler that appends those messages and passes every other message to the previous handler.
 * After work it undoes these steps in reverse order.
 */
#include "SqlStatementLog.h"

#include <QByteArray>
#include <QLoggingCategory>

namespace {
QStringList* captured = nullptr;
QtMessageHandler previousHandler = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (captured && context.category && QByteArray(context.category) == "tempalo.sql")
        captured->append(text);
    else if (previousHandler)
        previousHandler(type, context, text);
}
}  // namespace

QStringList SqlStatementLog::during(const std::function<void()>& work)
{
    QStringList statements;
    captured = &statements;
    QLoggingCategory::setFilterRules(QStringLiteral("tempalo.sql.debug=true"));
    previousHandler = qInstallMessageHandler(capture);
    work();
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules(QStringLiteral("tempalo.sql.debug=false"));
    captured = nullptr;
    return statements;
}
