#pragma once
// Counted wide strings and tagged values as the host's automation layer
// passes them between libraries: a string is a pointer to 16-bit
// characters, preceded by its byte length as a 32-bit word and followed by
// a zero character. Whoever receives one frees it with SysFreeString; the
// memory comes from the process heap, so any module may free it.

#include <cstdint>
#include <string_view>

namespace ksos
{
using BSTR = char16_t*;

// A new string of length characters copied from text (null text gives
// zeros); null when memory is short.
BSTR SysAllocStringLen(const char16_t* text, uint32_t length);
// Null is allowed.
void SysFreeString(BSTR text);
// Characters of the string, 0 for null.
uint32_t SysStringLen(BSTR text);

// The kinds of value a VARIANT carries that our libraries pass.
enum : uint16_t
{
    VT_EMPTY = 0,
    VT_UI2 = 0x12,
    VT_BYREF = 0x4000,
};

struct VARIANT
{
    uint16_t vt = VT_EMPTY;
    void* byref = nullptr;
};

// Text in the single-byte code page of the game's texts (the first 256
// code points, which composes every character precomposed) to at most
// maxChars 16-bit characters, and back (a character past the code page
// becomes '?').
BSTR AllocStringFromCodePage(std::string_view text, uint32_t maxChars);
void AppendToCodePage(std::u16string_view text, char* out, uint32_t capacity);
}  // namespace ksos
