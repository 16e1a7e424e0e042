#pragma once

#include <QString>

// One component's row of a form table in the language database.
struct TTranslationResult {
    QString Caption;
    QString Header;
    QString Hint;

    void Reset()
    {
        Caption.clear();
        Header.clear();
        Hint.clear();
    }
};
