#pragma once

#include <QString>

// What the address editor could not take into the row, asked before every save.
class IJEXAddressInput {
public:
    virtual ~IJEXAddressInput() = default;

    // The message naming the field (a number field holding no number), or empty.
    virtual QString inputError() const = 0;
};
