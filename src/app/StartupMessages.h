#pragma once

#include <QString>

// Messages of the start-up before the dialog service exists. Every text also
// goes to the log (stderr). With the environment variable TEMPALO_AUTO_CONFIRM
// set, messages are only logged and count as confirmed at once, so scripted
// runs never wait for a click.
namespace StartupMessages {
bool autoConfirm();
// The platform's plain message box (used before any form exists).
void plainInfo(const QString& text);
}  // namespace StartupMessages
