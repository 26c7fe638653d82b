#include "BaseLib/PersistStream.h"
#include "BaseLib/Persistence.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <locale>
#include <sstream>

namespace
{
std::string Escaped(char c, char delimiter)
{
    std::ostringstream out;
    WriteEscapedChar(out, c, delimiter);
    return out.str();
}

// A locale that writes numbers the German way: a decimal comma and dots
// between thousands.
struct SGermanNumbers : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};
}  // namespace

TEST(PersistStreamTest, EscapedChars)
{
    struct SCase
    {
        char c;
        char delimiter;
        const char* text;
    };
    const SCase cases[] = {
        {'\\', '"', "\\\\"}, {'\t', '"', "\\09"}, {'"', '"', "\\22"}, {'a', '"', "a"},
        {'a', 'a', "\\61"},  {'\x7f', '"', "\\7f"}, {'\xe4', '"', "\\e4"}, {'\0', '"', "\\00"},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(Escaped(c.c, c.delimiter), c.text) << c.text;
        std::istringstream in(c.text);
        char back = 0;
        EXPECT_EQ(ReadEscapedChar(in, back, true), c.text[0] == '\\') << c.text;
        EXPECT_EQ(back, c.c) << c.text;
    }
    std::ostringstream upper;
    upper << std::uppercase;
    WriteEscapedChar(upper, '\xab', '"');
    EXPECT_EQ(upper.str(), "\\AB");
    std::istringstream in(" \\AB");
    EXPECT_EQ(ReadEscapedCharValue(in), '\xab');
}

TEST(PersistStreamTest, QuotedStringsRoundTrip)
{
    const std::string texts[] = {"", "plain", "with \"quotes\" and \\ backslash", std::string("zero\0inside", 11),
                                 "\x01\x02\xff\t\n", "Umlaut \xe4\xf6\xfc"};
    for (const std::string& text : texts)
    {
        std::ostringstream out;
        WriteQuotedString(out, text);
        std::istringstream in(out.str() + " 42 ");
        EXPECT_EQ(ReadQuotedString(in), text);
        EXPECT_EQ(ReadInt32(in), 42);
    }
    std::ostringstream empty;
    WriteQuotedString(empty, "");
    EXPECT_EQ(empty.str(), " \"\" ");
}

TEST(PersistStreamTest, MalformedQuotedStringsFail)
{
    for (const char* text : {"", "abc", "\"unterminated", "\"bad \\q1\"", "\"half \\4", "\"\\g0\""})
    {
        std::istringstream in(text);
        EXPECT_THROW(ReadQuotedString(in), CPersistence::SerialError) << text;
    }
}

TEST(PersistStreamTest, TypedReaders)
{
    std::istringstream in(" -1 300 -32768 65535 -2147483648 4294967295 4000000000 2.5 x \\41 ");
    EXPECT_EQ(ReadInt8(in), -1);
    EXPECT_EQ(ReadUInt8(in), 300 & 0xFF);
    EXPECT_EQ(ReadInt16(in), -32768);
    EXPECT_EQ(ReadUInt16(in), 65535);
    EXPECT_EQ(ReadInt32(in), INT32_MIN);
    EXPECT_EQ(ReadUInt32(in), 4294967295u);
    EXPECT_EQ(ReadULong(in), 4000000000u);
    EXPECT_EQ(ReadDouble(in), 2.5);
    EXPECT_EQ(ReadChar(in), 'x');
    EXPECT_EQ(ReadEscapedCharValue(in), 'A');
    EXPECT_THROW(ReadInt32(in), CPersistence::SerialError);  // the stream is at its end

    // Values outside the type's range fail the stream.
    for (const char* text : {"40000", "abc", ""})
    {
        std::istringstream bad(text);
        EXPECT_THROW(ReadInt16(bad), CPersistence::SerialError) << text;
    }
}

TEST(PersistStreamTest, FloatTokens)
{
    std::istringstream in("   1.25 -3e2 +7 0.1x");
    EXPECT_EQ(ReadFloatToken(in), 1.25);
    EXPECT_EQ(ReadFloatToken(in), -300.0);
    EXPECT_EQ(ReadFloatToken(in), 7.0);
    EXPECT_EQ(ReadFloatToken(in), 0.1);  // the number at the start of the token
    EXPECT_THROW(ReadFloatToken(in), CPersistence::SerialError);
    std::istringstream garbage("abc");
    EXPECT_THROW(ReadFloatToken(garbage), CPersistence::SerialError);
    // Only blanks end a token; other white space at its start is skipped by
    // the conversion, as a line end before a number in stored text.
    std::istringstream lineEnds("\n1.5 \t-2.5 \r\n+4 ");
    EXPECT_EQ(ReadFloatToken(lineEnds), 1.5);
    EXPECT_EQ(ReadFloatToken(lineEnds), -2.5);
    EXPECT_EQ(ReadFloatToken(lineEnds), 4.0);
}

TEST(PersistStreamTest, FloatsReadBackExactlyInAnyLocale)
{
    const std::locale german(std::locale::classic(), new SGermanNumbers);
    const double doubles[] = {0.1, 1.0 / 3.0, -2.5e-300, DBL_MAX, 123456789.125, 0.0};
    const float floats[] = {0.1f, 1.0f / 3.0f, FLT_MIN, -FLT_MAX, 16777217.0f};
    for (const std::locale& locale : {std::locale::classic(), german})
    {
        std::ostringstream out;
        out.imbue(locale);
        for (double d : doubles)
            WriteDouble(out, d);
        for (float f : floats)
            WriteFloat(out, f);
        EXPECT_EQ(out.str().find(','), std::string::npos);
        std::istringstream in(out.str());
        in.imbue(locale);
        for (double d : doubles)
            EXPECT_EQ(ReadDouble(in), d);
        for (float f : floats)
            EXPECT_EQ(static_cast<float>(ReadFloatToken(in)), f);
    }
}

TEST(PersistStreamTest, PersistStreamsIgnoreTheGlobalLocale)
{
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new SGermanNumbers));
    CPersistOutStream out;
    out << ' ' << 1234567 << ' ' << 2.5 << ' ';
    std::locale::global(previous);
    EXPECT_EQ(out.str(), " 1234567 2.5 ");
    CPersistInStream in(out.str());
    EXPECT_EQ(ReadInt32(in), 1234567);
    EXPECT_EQ(ReadDouble(in), 2.5);
}

TEST(PersistStreamTest, IntegerWritersReadBackWhateverTheStreamsLocale)
{
    std::ostringstream out;
    out.imbue(std::locale(std::locale::classic(), new SGermanNumbers));
    WriteInt32(out, 1234567);
    WriteUInt32(out, 0xFFFFFFFFu);
    WriteInt8(out, -1);
    WriteUInt16(out, 65535);
    WriteInt16(out, -32768);
    WriteBool(out, true);
    WriteBool(out, false);
    EXPECT_EQ(out.str(), " 1234567  4294967295  -1  65535  -32768  1  0 ");
    CPersistInStream in(out.str());
    EXPECT_EQ(ReadInt32(in), 1234567);
    EXPECT_EQ(ReadUInt32(in), 0xFFFFFFFFu);
    EXPECT_EQ(ReadInt8(in), -1);
    EXPECT_EQ(ReadUInt16(in), 65535);
    EXPECT_EQ(ReadInt16(in), -32768);
    EXPECT_TRUE(ReadBool(in));
    EXPECT_FALSE(ReadBool(in));
    CPersistInStream two(" 2 ");
    EXPECT_THROW(ReadBool(two), CPersistence::SerialError);
}
