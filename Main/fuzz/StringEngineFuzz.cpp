// Arbitrary bytes as a language file: the reader either takes every record
// or stops at the first fault, and every text it hands out lies inside the
// image, zero-terminated, with its length as the record gave it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Main/StringEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(INT32_MAX))
        return 0;
    CStringEngine engine;
    const bool complete = engine.ExtractStrings(data, int32_t(size));
    size_t p = 4;
    for (int i = 0; i < CStringEngine::STRINGID_MAX && p + 4 <= size; ++i)
    {
        int32_t length = 0;
        std::memcpy(&length, data + p, 4);
        p += 4;
        const char* text = engine.GetString(i);
        if (length <= 0 || size - p < size_t(length))
        {
            // Only a fault ends the file early, and its number stays empty.
            if (text != nullptr || (length < 0 && complete))
                std::abort();
            if (length != 0)
                break;
            continue;
        }
        if (text == nullptr || std::memcmp(text, data + p, size_t(length)) != 0 || text[length] != '\0')
            std::abort();
        p += size_t(length);
    }
    if (engine.GetString(-1) != nullptr || engine.GetString(CStringEngine::STRINGID_MAX) != nullptr)
        std::abort();
    return 0;
}
