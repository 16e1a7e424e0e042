#pragma once

#include <QStringList>
#include <functional>

// The SQL texts the program sends while work runs (through the SQL monitor
// category tempalo.sql), for tests that hold a flow to a number of statements.
class SqlStatementLog {
public:
    static QStringList during(const std::function<void()>& work);
    static int countDuring(const std::function<void()>& work) { return int(during(work).size()); }
};
