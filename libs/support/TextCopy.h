#pragma once
// The bounded copy every message operation of the library uses.

#include <cstddef>

namespace TallowkitLib {

// Copies at most size - 1 characters and always terminates; a null or
// zero-size target takes nothing, a null source counts as the empty text.
inline void BoundedCopy(char* target, size_t size, const char* source) {
    if (!target || size == 0) {
        return;
    }
    size_t i = 0;
    if (source) {
        for (; i + 1 < size && source[i]; ++i) {
            target[i] = source[i];
        }
    }
    target[i] = '\0';
}

}  // namespace TallowkitLib
