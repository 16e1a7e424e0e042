#pragma once

#include "platform/EDatabaseError.h"

// The client's Orbeka schema is older than this program needs.
class EDatabaseVersionToLow : public EDatabaseError {
public:
    explicit EDatabaseVersionToLow(const QString& message) : EDatabaseError(message) {}
};
