/*
 * Turns single values into text and back, with a shortcut for the two persistence stream types.
 * InBufferOf and OutBufferOf decide on each call whether a value takes the buffer or ordinary
 * stream calls, so both branches of a function have to agree in text and result. The typed readers
 * let trouble collect in the stream's fail state, which Check turns into SerialError before a
 * value is returned. The ReadEscapedChar and ReadQuotedString forms that fill a reference leave
 * that state for their caller to test.
 */
#include "BaseLib/PersistStream.h"

#include "BaseLib/PersistBufferCursor.h"
#include "BaseLib/Persistence.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace
{
void Check(const std::istream& stream)
{
    // End of input alone passes: a last number that runs up to the end of the text sets only
    // eofbit and is still valid.
    if (stream.fail() || stream.bad())
        throw CPersistence::SerialError();
}

CPersistInStream* InBufferOf(std::istream& stream)
{
    return typeid(stream) == typeid(CPersistInStream) ? static_cast<CPersistInStream*>(&stream) : nullptr;
}

// The flags that change how formatted output writes a number.
constexpr std::ios::fmtflags PLAIN_NUMBER_FLAGS =
    std::ios::floatfield | std::ios::showpoint | std::ios::showpos | std::ios::uppercase;

// Only where formatted output would write the text unpadded.
CPersistOutStream* OutBufferOf(std::ostream& stream)
{
    // A pending width or a stream that is not good also gives null, so that the ostream calls in
    // the caller's other branch apply the padding or refuse the output.
    if (typeid(stream) != typeid(CPersistOutStream) || !stream.good() || stream.width() != 0)
        return nullptr;
    return static_cast<CPersistOutStream*>(&stream);
}

// The standard text-to-double conversion of a float token: white space at
// its start (a line end before the number) and a plus sign are skipped,
// the longest number at the start is taken, the locale never looked at.
double ConvertFloatToken(const char* first, const char* end)
{
    // std::from_chars accepts neither leading white space nor a plus sign, so both are stepped
    // over here.
    while (first != end && CPersistBufferCursor::IsSpace(*first))
        ++first;
    if (first != end && *first == '+')
        ++first;
    double value = 0;
    // Fails on a token without a number and on one out of double's range. Characters behind the
    // number are ignored: "1.5x" gives 1.5.
    if (std::from_chars(first, end, value).ec != std::errc())
        throw CPersistence::SerialError();
    return value;
}

// Formatted input of a T on a persistence stream. Like the standard
// extractors, short and int are read as long and then checked for range.
template <typename T>
T ReadBufferedInteger(CPersistInStream& stream)
{
    using TRead = std::conditional_t<std::is_signed_v<T>, long, T>;
    TRead read = 0;
    {
        // The inner block ends the cursor's life before Check looks at the stream.
        CPersistBufferCursor cursor(stream);
        // For int16_t, 40000 arrives whole in the wider type, exceeds 32767 and sets failbit
        // instead of wrapping to a negative number.
        if (cursor.EnterFormatted() && cursor.Number(read) &&
            (read < TRead(std::numeric_limits<T>::min()) || read > TRead(std::numeric_limits<T>::max())))
            stream.setstate(std::ios::failbit);
    }
    Check(stream);
    return static_cast<T>(read);
}

// Formatted input in the classic locale, whatever the stream was given.
template <typename T>
T ReadValue(std::istream& stream)
{
    if constexpr (std::is_integral_v<T>)
    {
        CPersistInStream* buffered = InBufferOf(stream);
        // With hex or oct set the number goes to the stream's own extractor, since the buffered
        // path is taken for decimal alone.
        if (buffered && (stream.flags() & std::ios::basefield) == std::ios::dec)
            return ReadBufferedInteger<T>(*buffered);
    }
    T value{};
    if (stream.getloc() == std::locale::classic())
    {
        stream >> value;
    }
    else
    {
        // The caller's locale is put back before Check can throw, so a damaged number does not
        // leave the stream in the classic one.
        const std::locale previous = stream.imbue(std::locale::classic());
        stream >> value;
        stream.imbue(previous);
    }
    Check(stream);
    return value;
}

int HexDigit(int c)
{
    // Takes an int so that the end-of-file value of get() stays distinct from every character and
    // ends up as -1.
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
    if (CPersistOutStream* buffered = OutBufferOf(stream))
    {
        // Ample for the longest results: 20 characters for an int64_t, 24 for a shortest double.
        // The 2 added below are the blanks on either side.
        constexpr size_t MAX_TEXT = 64;
        char* const start = buffered->Reserve(MAX_TEXT + 2);
        *start = ' ';
        char* const end = std::to_chars(start + 1, start + 1 + MAX_TEXT, value).ptr;
        *end = ' ';
        // Only the part up to the closing blank joins the text: 5 reserves 66 characters and
        // commits 3.
        buffered->Commit(end + 1);
        return;
    }
    char text[64];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    stream << ' ';
    // write() ignores width and number flags, so the digits go out just as to_chars made them.
    stream.write(text, result.ptr - text);
    stream << ' ';
}

const char* HexDigits(const std::ostream& stream)
{
    // The case follows the stream's uppercase flag; HexDigit reads either.
    return (stream.flags() & std::ios::uppercase) ? "0123456789ABCDEF" : "0123456789abcdef";
}

// The escaped form of one character at p; returns the end of what it wrote (at most 3 characters).
char* Escape(char* p, char c, char delimiter, const char* digits)
{
    // Unsigned, so that codes above 127 give table indexes from 0 to 15: 0xE4 becomes a backslash,
    // then digits 14 and 4, "e4".
    const unsigned char code = static_cast<unsigned char>(c);
    if (c == '\\')
    {
        *p++ = '\\';
        *p++ = '\\';
    }
    else if (code >= 32 && code <= 126 && c != delimiter)
        *p++ = c;
    else
    {
        *p++ = '\\';
        *p++ = digits[code >> 4];
        *p++ = digits[code & 15];
    }
    return p;
}

void WriteEscapedChars(std::ostream& stream, const char* text, size_t length)
{
    if (CPersistOutStream* buffered = OutBufferOf(stream))
    {
        const char* const digits = HexDigits(stream);
        // Worst case: three characters for each one of the text, plus two blanks and two quotes.
        // Escape does no bounds check of its own and relies on this room.
        char* p = buffered->Reserve(3 * length + 4);
        *p++ = ' ';
        *p++ = '"';
        for (size_t i = 0; i < length; ++i)
            p = Escape(p, text[i], '"', digits);
        *p++ = '"';
        *p++ = ' ';
        buffered->Commit(p);
        return;
    }
    stream << " \"";
    for (size_t i = 0; i < length; ++i)
        WriteEscapedChar(stream, text[i], '"');
    stream << "\" ";
}
}  // namespace

int8_t ReadInt8(std::istream& stream)
{
    // Read as a number of 16 bits because operator>> on an 8-bit type would take a single
    // character. 200 comes back as -56.
    return static_cast<int8_t>(ReadValue<int16_t>(stream));
}

uint8_t ReadUInt8(std::istream& stream)
{
    // Negative numbers wrap: -1 comes back as 255.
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
    // Not an integral type, so ReadValue uses the stream's extractor even on a persistence stream.
    return ReadValue<double>(stream);
}

double ReadFloatToken(std::istream& stream)
{
    constexpr size_t MAX_TOKEN = 251;
    if (CPersistInStream* buffered = InBufferOf(stream))
    {
        std::string_view token;
        {
            CPersistBufferCursor cursor(*buffered);
            // The view is used after the cursor is gone, so it must not refer to memory the cursor
            // owns.
            token = cursor.Token(MAX_TOKEN);
        }
        Check(stream);
        return ConvertFloatToken(token.data(), token.data() + token.size());
    }
    // Only blanks are skipped and only a blank ends the token. A line end before the number
    // becomes part of it and is dropped by ConvertFloatToken.
    while (stream.peek() == ' ')
        stream.get();
    char token[MAX_TOKEN + 1];
    size_t length = 0;
    // A token longer than the limit is cut, and its remainder stays in the stream for the next
    // read.
    for (int c = stream.peek(); length < MAX_TOKEN && c != std::char_traits<char>::eof() && c != ' ';
         c = stream.peek())
        token[length++] = static_cast<char>(stream.get());
    if (length == 0)
        stream.setstate(std::ios::failbit);
    Check(stream);
    return ConvertFloatToken(token, token + length);
}

char ReadChar(std::istream& stream)
{
    char c = 0;
    if (CPersistInStream* buffered = InBufferOf(stream))
    {
        CPersistBufferCursor cursor(*buffered);
        if (cursor.EnterFormatted())
            c = cursor.Take();
    }
    else
        stream >> c;
    Check(stream);
    return c;
}

char ReadEscapedCharValue(std::istream& stream)
{
    char c = 0;
    // The result, whether the character was escaped, is not needed; failure shows in the stream
    // state.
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
    // Passed on as a float, not widened: 0.1f gives "0.1", where the same value as a double would
    // give "0.10000000149011612".
    WriteShortest(stream, value);
}

void WriteDouble(std::ostream& stream, double value)
{
    WriteShortest(stream, value);
}

void WritePreciseFloat(std::ostream& stream, float value)
{
    constexpr int DIGITS = 18;
    // 0.1f is stored as 0.100000001490116119, its exact value cut to 18 digits.
    const double finite = std::isfinite(value) ? double(value) : 0.0;
    // Formatted output of a double in its default notation is printf's %.*g,
    // which to_chars gives for the same precision.
    if (CPersistOutStream* buffered = OutBufferOf(stream); buffered && (stream.flags() & PLAIN_NUMBER_FLAGS) == 0)
    {
        constexpr size_t MAX_TEXT = 32;
        char* const start = buffered->Reserve(MAX_TEXT + 2);
        *start = ' ';
        char* const end =
            std::to_chars(start + 1, start + 1 + MAX_TEXT, finite, std::chars_format::general, DIGITS).ptr;
        *end = ' ';
        buffered->Commit(end + 1);
        return;
    }
    // Precision, unlike width, stays set after output, so the old value has to be restored.
    const std::streamsize precision = stream.precision(DIGITS);
    stream << ' ' << finite << ' ';
    stream.precision(precision);
}

float ReadPreciseFloat(std::istream& stream)
{
    const double value = ReadFloatToken(stream);
    // std::from_chars also accepts "inf" and "nan", so the token can yield a value that is not
    // finite.
    return std::isfinite(value) ? float(value) : 0.0f;
}

void WriteEscapedChar(std::ostream& stream, char c, char delimiter)
{
    if (CPersistOutStream* buffered = OutBufferOf(stream))
    {
        buffered->Commit(Escape(buffered->Reserve(3), c, delimiter, HexDigits(stream)));
        return;
    }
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
    const char* digits = HexDigits(stream);
    const char escaped[3] = {'\\', digits[code >> 4], digits[code & 15]};
    stream.write(escaped, 3);
}

void WriteQuotedString(std::ostream& stream, const char* text)
{
    // Stops at the first zero character, and text must not be null. The std::string form writes
    // embedded zeros as \00.
    WriteEscapedChars(stream, text, std::char_traits<char>::length(text));
}

void WriteQuotedString(std::ostream& stream, const std::string& text)
{
    WriteEscapedChars(stream, text.data(), text.size());
}

namespace
{
// The rest of an escape after its backslash: a second backslash, or two
// hexadecimal digits giving the code; both digits are taken even when the
// first is none.
template <typename TGet>
void ReadEscapeTail(std::istream& stream, char& c, TGet&& get)
{
    const int next = get();
    // c already holds the backslash from the caller, so a doubled one needs no assignment.
    if (next == '\\')
        return;
    const int high = HexDigit(next);
    const int low = HexDigit(get());
    if (high < 0 || low < 0)
    {
        stream.setstate(std::ios::failbit);
        return;
    }
    c = static_cast<char>(high << 4 | low);
}

// ReadEscapedChar on a persistence stream's buffer; skipWhiteSpace as the
// stream's flag and the caller's wish together give it.
bool ReadEscapedChar(CPersistBufferCursor& cursor, CPersistInStream& stream, char& c, bool skipWhiteSpace)
{
    // False means "not escaped" as well as "nothing read"; callers tell them apart by the stream
    // state.
    if (!cursor.Enter(skipWhiteSpace))
        return false;
    c = cursor.Take();
    if (c != '\\')
        return false;
    ReadEscapeTail(stream, c, [&cursor] { return cursor.Get(); });
    return true;
}
}  // namespace

bool ReadEscapedChar(std::istream& stream, char& c, bool skipWhiteSpace)
{
    if (CPersistInStream* buffered = InBufferOf(stream))
    {
        CPersistBufferCursor cursor(*buffered);
        return ReadEscapedChar(cursor, *buffered, c, skipWhiteSpace && (stream.flags() & std::ios::skipws));
    }
    // Saved so that switching skipws off lasts for this one extraction.
    const std::ios::fmtflags flags = stream.flags();
    if (!skipWhiteSpace)
        stream.unsetf(std::ios::skipws);
    stream >> c;
    stream.flags(flags);
    if (!stream || c != '\\')
        return false;
    ReadEscapeTail(stream, c, [&stream] { return stream.get(); });
    return true;
}

void ReadQuotedString(std::istream& stream, std::string& text)
{
    if (CPersistInStream* buffered = InBufferOf(stream))
    {
        CPersistBufferCursor cursor(*buffered);
        if (!cursor.EnterFormatted() || cursor.Take() != '"')
        {
            stream.setstate(std::ios::failbit);
            return;
        }
        // Cleared only once the opening quote is found; until then the caller's old text survives
        // a failure.
        text.clear();
        for (char c = 0;;)
        {
            const bool escaped = ReadEscapedChar(cursor, *buffered, c, false);
            // The escaped flag separates a quote in the text from the closing one: in "a\22b" the
            // \22 is appended and only the last quote ends the loop. Missing that quote, the loop
            // ends when a read fails, with the text so far kept.
            if (!stream || (!escaped && c == '"'))
                return;
            text += c;
        }
    }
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
        // The state is tested first, so a character from a failed read is never appended.
        if (!stream || (!escaped && c == '"'))
            return;
        text += c;
    }
}
