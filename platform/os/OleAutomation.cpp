/*
 * Keeps each counted string in one malloc block and hands out a pointer to the first character,
 * just past the length word. Freeing and measuring step back by the same PREFIX, so they accept
 * only null or pointers with this layout.
 */
#include "platform/os/OleAutomation.h"

#include <cstdlib>
#include <cstring>

namespace ksos
{
namespace
{
constexpr size_t PREFIX = sizeof(uint32_t);
}

BSTR SysAllocStringLen(const char16_t* text, uint32_t length)
{
    // Three characters take 4 + 4 * 2 = 12 bytes; the length word then holds 6, as the terminator
    // is not counted.
    const size_t bytes = PREFIX + (size_t(length) + 1) * sizeof(char16_t);
    auto* block = static_cast<uint8_t*>(std::malloc(bytes));
    if (!block)
        return nullptr;
    const uint32_t byteLength = length * uint32_t(sizeof(char16_t));
    std::memcpy(block, &byteLength, PREFIX);
    auto* chars = reinterpret_cast<char16_t*>(block + PREFIX);
    if (text)
        std::memcpy(chars, text, size_t(length) * sizeof(char16_t));
    else
        std::memset(chars, 0, size_t(length) * sizeof(char16_t));
    chars[length] = 0;
    return chars;
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<uint8_t*>(text) - PREFIX);
}

uint32_t SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    uint32_t byteLength = 0;
    std::memcpy(&byteLength, reinterpret_cast<uint8_t*>(text) - PREFIX, PREFIX);
    return byteLength / uint32_t(sizeof(char16_t));
}

BSTR AllocStringFromCodePage(std::string_view text, uint32_t maxChars)
{
    const uint32_t length = text.size() < maxChars ? uint32_t(text.size()) : maxChars;
    BSTR result = SysAllocStringLen(nullptr, length);
    if (!result)
        return nullptr;
    // The step through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not
    // 0xFFE9.
    for (uint32_t i = 0; i < length; ++i)
        result[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    return result;
}

void AppendToCodePage(std::u16string_view text, char* out, uint32_t capacity)
{
    if (capacity == 0)
        return;
    uint32_t n = 0;
    for (const char16_t c : text)
    {
        // Leaves room for the final zero: a capacity of 4 takes at most three characters.
        if (n + 1 >= capacity)
            break;
        out[n++] = c < 0x100 ? static_cast<char>(c) : '?';
    }
    out[n] = 0;
}
}  // namespace ksos
