#pragma once
// Formats a text of the language file with the values a caller passes. The
// language file comes from outside, so its conversions are not trusted:
// each conversion takes the next value and prints it as what it is (a
// number as a number, a text as a text); a conversion without a value
// prints nothing. The result is cut to fit its buffer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct SMessageArg
{
    SMessageArg(int64_t value) : m_bText(false), m_iValue(value) {}
    SMessageArg(int value) : m_bText(false), m_iValue(value) {}
    SMessageArg(const char* text) : m_bText(true), m_Text(text ? text : "") {}
    SMessageArg(std::string text) : m_bText(true), m_Text(std::move(text)) {}

    bool m_bText;
    int64_t m_iValue = 0;
    std::string m_Text;
};

// At most capacity - 1 bytes of the formatted text.
std::string FormatMessageText(const char* format, std::span<const SMessageArg> args, size_t capacity);
