#pragma once

#include "platform/EDatabaseError.h"

// A save or delete of one row found the row no longer as it was read: another
// user changed the fields being saved, or deleted the row, in the meantime.
// Nothing was written; the data set keeps the row in its edit state so the
// user can look at it, cancel and reload.
class ERecordChanged : public EDatabaseError {
public:
    explicit ERecordChanged(const QString& table = {});

    QString table() const { return m_table; }
    static QString text();

private:
    QString m_table;
};
