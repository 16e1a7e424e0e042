#pragma once

#include <QLoggingCategory>

// Log of the client manager: client list problems and failed setting writes.
// Never carries passwords or bound values.
Q_DECLARE_LOGGING_CATEGORY(lcClients)
