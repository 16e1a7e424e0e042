/*
 * Turns an escaped exception into a text for the log and one for the user and reports both.
 * Rethrowing the stored exception is how its type is recovered.
 */
#include "app/TJEXTopLevel.h"

#include "platform/DatabaseErrorTexts.h"
#include "platform/EDatabaseError.h"
#include "GUX/TGUXReport.h"

#include <QDebug>

QString TJEXTopLevel::describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EDatabaseError& e) {
        // A native code of zero counts as none, so only the message is given.
        return e.nativeCode() ? QStringLiteral("%1 (Fehler %2)").arg(e.message()).arg(e.nativeCode()) : e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

QString TJEXTopLevel::shownText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EDatabaseError& e) {
        // An empty German text means none is known for this code. It then falls through to the log
        // text, as any other exception type does.
        const QString german = DatabaseErrorTexts::forUser(e.nativeCode(), e.message());
        if (!german.isEmpty())
            return german;
    } catch (...) {
    }
    return describe(error);
}

void TJEXTopLevel::report(std::exception_ptr error, const QString& where)
{
    qCritical().noquote() << "Nicht abgefangener Fehler" << (where.isEmpty() ? QString() : where + QLatin1Char(':'))
                          << describe(error);
    // The log line is written first, outside the try. A failure while showing the dialog is only
    // logged, so report itself never throws.
    try {
        QString content = QStringLiteral("Ein unerwarteter Fehler ist aufgetreten");
        if (!where.isEmpty())
            content += QStringLiteral(" (%1)").arg(where);
        TGUXReport::Error(content + QStringLiteral(":\r\n\r\n") + shownText(error));
    } catch (...) {
        qCritical() << "Die Fehlermeldung konnte nicht angezeigt werden.";
    }
}
