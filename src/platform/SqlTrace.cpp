/*
 * Defines the SQL monitor's logging category; only warnings and above show unless enabled.
 */
#include "platform/SqlTrace.h"

Q_LOGGING_CATEGORY(lcSql, "tempalo.sql", QtWarningMsg)
