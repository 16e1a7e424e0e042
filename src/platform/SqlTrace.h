#pragma once

#include <QLoggingCategory>

// SQL monitor: statement texts only, never bound values (the sign-in
// statement carries a password digest). Off unless enabled, for example with
// QT_LOGGING_RULES="tempalo.sql.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcSql)
