// The persistence streams read and write their buffers directly; every
// reader and writer must give there what it gives through formatted input
// and output on a plain string stream: the same values, the same refusals,
// the same stream states and the same position afterwards.

#include "BaseLib/PersistStream.h"
#include "BaseLib/Persistence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// What one read did: its value as text (or that it threw), the stream's
// state and how far it read.
struct SOutcome
{
    std::string m_strValue;
    std::ios::iostate m_State;
    std::streamoff m_Position;
    bool operator==(const SOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const SOutcome& o)
{
    return stream << "{" << o.m_strValue << ", state " << o.m_State << ", at " << o.m_Position << "}";
}

using TReader = std::function<std::string(std::istream&)>;

template <typename T>
TReader Number(T (*read)(std::istream&))
{
    return [read](std::istream& s) { return std::to_string(read(s)); };
}

const std::vector<std::pair<const char*, TReader>>& Readers()
{
    static const std::vector<std::pair<const char*, TReader>> readers = {
        {"ReadInt8", Number(&ReadInt8)},
        {"ReadUInt8", Number(&ReadUInt8)},
        {"ReadInt16", Number(&ReadInt16)},
        {"ReadUInt16", Number(&ReadUInt16)},
        {"ReadInt32", Number(&ReadInt32)},
        {"ReadUInt32", Number(&ReadUInt32)},
        {"ReadULong", Number(&ReadULong)},
        {"ReadBool", [](std::istream& s) { return std::to_string(ReadBool(s)); }},
        {"ReadFloatToken", [](std::istream& s) { return std::to_string(ReadFloatToken(s)); }},
        {"ReadChar", [](std::istream& s) { return std::string(1, ReadChar(s)); }},
        {"ReadEscapedCharValue", [](std::istream& s) { return std::string(1, ReadEscapedCharValue(s)); }},
        {"ReadQuotedString", [](std::istream& s) { return ReadQuotedString(s); }},
        {"ReadEscapedChar without skipping",
         [](std::istream& s) {
             char c = 0;
             const bool escaped = ReadEscapedChar(s, c, false);
             return std::string(1, c) + (escaped ? " escaped" : "") + (s.fail() ? " failed" : "");
         }},
    };
    return readers;
}

// Reads with one reader until the stream fails, recording every step.
std::vector<SOutcome> ReadAll(std::istream& stream, const TReader& read)
{
    std::vector<SOutcome> outcomes;
    for (int step = 0; step < 64; ++step)
    {
        SOutcome o;
        try
        {
            o.m_strValue = read(stream);
        }
        catch (const CPersistence::SerialError&)
        {
            o.m_strValue = "SerialError";
        }
        o.m_State = stream.rdstate();
        o.m_Position = stream.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
        outcomes.push_back(o);
        if (!stream.good())
            break;
    }
    return outcomes;
}

void ExpectSameReads(const std::string& text, std::ios::fmtflags unset = {})
{
    for (const auto& [name, read] : Readers())
    {
        std::istringstream plain(text);
        plain.imbue(std::locale::classic());
        plain.unsetf(unset);
        CPersistInStream buffered(text);
        buffered.unsetf(unset);
        ASSERT_EQ(ReadAll(buffered, read), ReadAll(plain, read)) << name << " on \"" << text << "\"";
    }
}
}  // namespace

TEST(PersistBufferTest, ReadersMatchFormattedInput)
{
    const char* const texts[] = {
        "", " ", "\t\n\v\f\r 7", "0", "-0", "+0", "-", "+", "+-1", "--1", " 12abc", "12 34  56 ", "007 -007",
        "127 128 -128 -129 255 256", "32767 32768 -32768 -32769 65535 65536 -1 -65535 -65536",
        "2147483647 2147483648 -2147483648 -2147483649 4294967295 4294967296 -4294967295 -4294967296",
        "9223372036854775807 9223372036854775808 -9223372036854775808 -9223372036854775809",
        "18446744073709551615 18446744073709551616 99999999999999999999999", "1.5 2e3 0x10 1,000",
        "0 1 2 -1", "a \\\\ \\41\\4g \\zq \\", "\\", "\\4", "\\\\", "\"\" \"a b\" \"\\22\\\\x\"", "\"open",
        "\"bad \\x\" 5", "x\"ab\"", "\x80 \xff 1", "  1.5  -2e3 +7 \n3.25 nan inf 1e999 0x1p3 . - ",
    };
    for (const char* text : texts)
        ExpectSameReads(text);
    // A float token is cut after 251 characters.
    for (size_t length : {250u, 251u, 252u, 300u})
    {
        ExpectSameReads(std::string(length, '7'));
        ExpectSameReads(std::string(length, '7') + " 1");
    }
    // Without skipping white space formatted input stops at the first blank.
    ExpectSameReads(" 5", std::ios::skipws);
    ExpectSameReads("5 \"a\" \\41", std::ios::skipws);
}

TEST(PersistBufferTest, ReadersMatchFormattedInputOnRandomText)
{
    const std::string alphabet = "0123456789012345678901234567890123456789+- \t\n\\\"aAeEfFgx.";
    std::mt19937 rng(104);
    for (int trial = 0; trial < 3000; ++trial)
    {
        std::string text(rng() % 24, ' ');
        for (char& c : text)
            c = alphabet[rng() % alphabet.size()];
        ExpectSameReads(text);
    }
}

TEST(PersistBufferTest, WritersMatchFormattedOutput)
{
    auto both = [](const std::function<void(std::ostream&)>& write, std::ios::fmtflags set = {}, int width = 0) {
        std::ostringstream plain;
        plain.imbue(std::locale::classic());
        plain.setf(set);
        plain.width(width);
        CPersistOutStream buffered;
        buffered.setf(set);
        buffered.width(width);
        write(plain);
        write(buffered);
        EXPECT_EQ(buffered.str(), plain.str());
    };
    both([](std::ostream& s) {
        for (int64_t v : {int64_t(0), int64_t(-1), int64_t(INT32_MIN), int64_t(UINT32_MAX), INT64_MIN, INT64_MAX})
            WriteInteger(s, v);
        WriteInt8(s, -128);
        WriteUInt16(s, 65535);
        WriteBool(s, true);
        WriteFloat(s, 0.1f);
        WriteDouble(s, -2.5e-300);
    });
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    for (std::ios::fmtflags flags : {std::ios::fmtflags{}, std::ios::fmtflags{std::ios::uppercase}})
    {
        both([&all](std::ostream& s) {
            for (char c : all)
                WriteEscapedChar(s, c, 'q');
            WriteQuotedString(s, all);
            WriteQuotedString(s, "");
            WriteQuotedString(s, "plain \"text\"");
        }, flags);
    }
    // Floats at 18 digits: the stored draw offsets and steps.
    both([](std::ostream& s) {
        std::mt19937 rng(18);
        for (float f : {0.0f, -0.0f, 1.0f, -12.5f, 0.1f, 1e-45f, 1.17549435e-38f, 3.4028235e38f, 16777217.0f,
                        std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
            WritePreciseFloat(s, f);
        for (int i = 0; i < 2000; ++i)
        {
            const uint32_t bits = static_cast<uint32_t>(rng());
            float f;
            std::memcpy(&f, &bits, sizeof(f));
            WritePreciseFloat(s, f);
            WritePreciseFloat(s, float(int(rng() % 2000) - 1000) / 24.0f);
        }
    });
    // A field width pads the first blank, as formatted output does.
    both([](std::ostream& s) { WriteInt32(s, 5); }, {}, 4);
    both([](std::ostream& s) { WriteQuotedString(s, "ab"); }, {}, 3);
    both([](std::ostream& s) { WriteEscapedChar(s, 'a', '"'); }, {}, 2);
}

TEST(PersistBufferTest, LongTextsGrowTheBuffer)
{
    CPersistOutStream out;
    std::ostringstream plain;
    for (int i = 0; i < 100000; ++i)
    {
        WriteInt32(out, i * 7919);
        out << 'x';
        WriteInt32(plain, i * 7919);
        plain << 'x';
    }
    ASSERT_EQ(out.str(), plain.str());
    CPersistInStream in(out.str());
    for (int i = 0; i < 100000; ++i)
    {
        ASSERT_EQ(ReadInt32(in), i * 7919);
        ASSERT_EQ(ReadChar(in), 'x');
    }
    EXPECT_THROW(ReadInt32(in), CPersistence::SerialError);
}
