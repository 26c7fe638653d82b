#include "BaseLib/PersistStream.h"

#include "BaseLib/Persistence.h"

#include <charconv>
#include <locale>

namespace
{
void Check(const std::istream& stream)
{
    if (stream.fail() || stream.bad())
        throw CPersistence::SerialError();
}

// Formatted input in the classic locale, whatever the stream was given.
template <typename T>
T ReadValue(std::istream& stream)
{
    T value{};
    if (stream.getloc() == std::locale::classic())
    {
        stream >> value;
    }
    else
    {
        const std::locale previous = stream.imbue(std::locale::classic());
        stream >> value;
        stream.imbue(previous);
    }
    Check(stream);
    return value;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigit(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

template <typename T>
void WriteShortest(std::ostream& stream, T value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    stream << ' ';
    stream.write(text, result.ptr - text);
    stream << ' ';
}

void WriteEscapedChars(std::ostream& stream, const char* text, size_t length)
{
    stream << " \"";
    for (size_t i = 0; i < length; ++i)
        WriteEscapedChar(stream, text[i], '"');
    stream << "\" ";
}
}  // namespace

CPersistOutStream::CPersistOutStream()
{
    imbue(std::locale::classic());
}

CPersistInStream::CPersistInStream(const std::string& text) : std::istringstream(text)
{
    imbue(std::locale::classic());
}

int8_t ReadInt8(std::istream& stream)
{
    return static_cast<int8_t>(ReadValue<int16_t>(stream));
}

uint8_t ReadUInt8(std::istream& stream)
{
    return static_cast<uint8_t>(ReadValue<int16_t>(stream));
}

int16_t ReadInt16(std::istream& stream)
{
    return ReadValue<int16_t>(stream);
}

uint16_t ReadUInt16(std::istream& stream)
{
    return ReadValue<uint16_t>(stream);
}

int32_t ReadInt32(std::istream& stream)
{
    return ReadValue<int32_t>(stream);
}

uint32_t ReadUInt32(std::istream& stream)
{
    return ReadValue<uint32_t>(stream);
}

uint32_t ReadULong(std::istream& stream)
{
    return ReadValue<uint32_t>(stream);
}

bool ReadBool(std::istream& stream)
{
    const int32_t value = ReadValue<int32_t>(stream);
    if (value != 0 && value != 1)
        throw CPersistence::SerialError();
    return value == 1;
}

void WriteInteger(std::ostream& stream, int64_t value)
{
    WriteShortest(stream, value);
}

double ReadDouble(std::istream& stream)
{
    return ReadValue<double>(stream);
}

double ReadFloatToken(std::istream& stream)
{
    constexpr size_t MAX_TOKEN = 251;
    while (stream.peek() == ' ')
        stream.get();
    char token[MAX_TOKEN + 1];
    size_t length = 0;
    for (int c = stream.peek(); length < MAX_TOKEN && c != std::char_traits<char>::eof() && c != ' ';
         c = stream.peek())
        token[length++] = static_cast<char>(stream.get());
    if (length == 0)
        stream.setstate(std::ios::failbit);
    Check(stream);
    // Like the standard text-to-double conversion, white space at the start
    // of the token (a line end before the number) is skipped.
    const char* first = token;
    const char* const end = token + length;
    while (first != end && IsSpace(*first))
        ++first;
    if (first != end && *first == '+')
        ++first;
    double value = 0;
    // from_chars takes the longest number at the start and never looks at the locale.
    if (std::from_chars(first, end, value).ec != std::errc())
        throw CPersistence::SerialError();
    return value;
}

char ReadChar(std::istream& stream)
{
    char c = 0;
    stream >> c;
    Check(stream);
    return c;
}

char ReadEscapedCharValue(std::istream& stream)
{
    char c = 0;
    ReadEscapedChar(stream, c, true);
    Check(stream);
    return c;
}

std::string ReadQuotedString(std::istream& stream)
{
    std::string text;
    ReadQuotedString(stream, text);
    Check(stream);
    return text;
}

void WriteFloat(std::ostream& stream, float value)
{
    WriteShortest(stream, value);
}

void WriteDouble(std::ostream& stream, double value)
{
    WriteShortest(stream, value);
}

void WriteEscapedChar(std::ostream& stream, char c, char delimiter)
{
    const unsigned char code = static_cast<unsigned char>(c);
    if (c == '\\')
    {
        stream << "\\\\";
        return;
    }
    if (code >= 32 && code <= 126 && c != delimiter)
    {
        stream << c;
        return;
    }
    const char* digits = (stream.flags() & std::ios::uppercase) ? "0123456789ABCDEF" : "0123456789abcdef";
    const char escaped[3] = {'\\', digits[code >> 4], digits[code & 15]};
    stream.write(escaped, 3);
}

void WriteQuotedString(std::ostream& stream, const char* text)
{
    WriteEscapedChars(stream, text, std::char_traits<char>::length(text));
}

void WriteQuotedString(std::ostream& stream, const std::string& text)
{
    WriteEscapedChars(stream, text.data(), text.size());
}

bool ReadEscapedChar(std::istream& stream, char& c, bool skipWhiteSpace)
{
    const std::ios::fmtflags flags = stream.flags();
    if (!skipWhiteSpace)
        stream.unsetf(std::ios::skipws);
    stream >> c;
    stream.flags(flags);
    if (!stream || c != '\\')
        return false;
    const int next = stream.get();
    if (next == '\\')
        return true;
    const int high = HexDigit(next);
    const int low = HexDigit(stream.get());
    if (high < 0 || low < 0)
    {
        stream.setstate(std::ios::failbit);
        return true;
    }
    c = static_cast<char>(high << 4 | low);
    return true;
}

void ReadQuotedString(std::istream& stream, std::string& text)
{
    char c = 0;
    stream >> c;
    if (!stream || c != '"')
    {
        stream.setstate(std::ios::failbit);
        return;
    }
    text.clear();
    for (;;)
    {
        const bool escaped = ReadEscapedChar(stream, c, false);
        if (!stream || (!escaped && c == '"'))
            return;
        text += c;
    }
}
