#pragma once

#include <stdexcept>

// A silent stop: an event handler of a data set throws it to refuse the
// operation in progress (an edit, a save, a delete) without a message. The
// data set catches it and reports the operation as not done.
class EAbort : public std::runtime_error {
public:
    EAbort() : std::runtime_error("Operation aborted") {}
};
