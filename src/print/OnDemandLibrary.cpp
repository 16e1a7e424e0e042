/*
 * Loads the wrapped library only when a function is first asked for, and keeps the last load or
 * lookup error for error().
 */
#include "print/OnDemandLibrary.h"

OnDemandLibrary::OnDemandLibrary(const QString& name, int version) : m_library(name, version) {}

QFunctionPointer OnDemandLibrary::function(const char* symbol)
{
    // A failed load is tried again at the next lookup.
    if (!m_library.isLoaded() && !m_library.load()) {
        m_error = m_library.errorString();
        return nullptr;
    }
    const QFunctionPointer found = m_library.resolve(symbol);
    if (!found)
        m_error = m_library.errorString();
    return found;
}
