#pragma once

#include "platform/IoError.h"

#include <exception>
#include <functional>
#include <string>

// The text of the error the action raised, or "no error".
template <typename Error = std::exception>
std::string ErrorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

// The code of the I/O error the action raised, or 0.
inline int IoErrorCode(const std::function<void()>& action) {
    try {
        action();
    } catch (const io::EInOutError& error) {
        return error.code();
    }
    return 0;
}
