/*
 * Start-up messages are always logged, and the modal box is skipped entirely when auto-confirm is
 * set.
 */
#include "app/StartupMessages.h"

#include "platform/JexFunctions.h"

#include <QMessageBox>
#include <QtGlobal>

namespace StartupMessages {

bool autoConfirm()
{
    // Any non-empty value turns auto-confirm on, even "0".
    return !qEnvironmentVariableIsEmpty("TEMPALO_AUTO_CONFIRM");
}

void plainInfo(const QString& text)
{
    qInfo().noquote() << text;
    if (autoConfirm())
        return;
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(ApplicationTitle), text, QMessageBox::Ok);
    box.exec();
}

}  // namespace StartupMessages
