#pragma once

#include "common/conversion_failure.h"

#include <functional>
#include <string>

// The reason of the ConversionFailure that `action` raises, or the empty
// text when it raises none.
inline std::string failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ConversionFailure& failure) {
        return failure.what();
    }
    return "";
}
