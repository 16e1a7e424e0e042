#pragma once

class QString;

// Opens a document or link in the program the system has for it (a test records instead).
class IJEXDocumentOpener {
public:
    virtual ~IJEXDocumentOpener() = default;

    // False when nothing could open it.
    virtual bool open(const QString& target) = 0;
};
