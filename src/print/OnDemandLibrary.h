#pragma once

#include <QLibrary>
#include <QString>

// A system library opened at its first use rather than with the program:
// qpdf and CUPS bring TLS, Kerberos and D-Bus libraries along whose loading
// and set-up would otherwise lengthen every start, though few runs print.
class OnDemandLibrary {
public:
    // name and major version as in the file name: ("qpdf", 29) for libqpdf.so.29.
    OnDemandLibrary(const QString& name, int version);

    // Stores the function of that name into target; false (error() says
    // why) when the library or the function is missing.
    template <typename Function>
    bool resolve(Function*& target, const char* symbol)
    {
        target = reinterpret_cast<Function*>(function(symbol));
        return target != nullptr;
    }
    QString error() const { return m_error; }

private:
    QFunctionPointer function(const char* symbol);

    QLibrary m_library;
    QString m_error;
};
