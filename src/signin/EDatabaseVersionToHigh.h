#pragma once

#include "platform/EDatabaseError.h"

// The client's Orbeka schema is newer than this program supports.
class EDatabaseVersionToHigh : public EDatabaseError {
public:
    explicit EDatabaseVersionToHigh(const QString& message) : EDatabaseError(message) {}
};
