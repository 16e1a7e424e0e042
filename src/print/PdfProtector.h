#pragma once

#include <QString>

// Finishes a PDF the engine wrote: sets the author and protects the file
// against changes (AES-256, no password to open it, a random owner password
// nobody knows). Reading, printing and copying text stay allowed.
class PdfProtector {
public:
    // Reads `source`, writes the protected file to `target`; false (with a
    // reason) when either file cannot be read or written.
    static bool protect(const QString& source, const QString& target, const QString& author, QString* error);
};
