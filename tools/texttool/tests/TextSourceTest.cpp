/*
 * Feeds short sources to ParseTextSource and entries to WriteTextFile, and compares entries, error
 * texts and output bytes exactly. The command line and the file handling of RunTextTool are not
 * exercised here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/texttool/TextSource.h"

TEST(TextSourceTest, ReadsNumbersTextsEscapesAndLatin1)
{
    // Number 12 comes before 3 to show the sorting. The last literal is split because a hex escape
    // would otherwise swallow the "e" as another digit.
    const STextSource source = ParseTextSource("; a comment\r\n"
                                               "\n"
                                               "12\tlater number first\n"
                                               "3   two\\nlines and a \\\\ backslash\r\n"
                                               "   \t\n"
                                               "2308 Stra\xC3\x9F" "e\n");
    ASSERT_EQ(source.m_Error, "");
    ASSERT_EQ(source.m_Entries.size(), 3u);
    EXPECT_EQ(source.m_Entries[0].m_iNumber, 3);
    EXPECT_EQ(source.m_Entries[0].m_Text, "two\nlines and a \\ backslash");
    EXPECT_EQ(source.m_Entries[1].m_iNumber, 12);
    EXPECT_EQ(source.m_Entries[2].m_iNumber, 2308);
    EXPECT_EQ(source.m_Entries[2].m_Text, "Stra\xDF" "e");
}

TEST(TextSourceTest, RefusesBadLinesWithTheirLineNumber)
{
    const struct
    {
        const char* source;
        const char* error;
    } cases[] = {
        {"1 a\n2309 beyond\n", "line 2: text number beyond 2308"},
        {"99999999999999999999 big\n", "line 1: text number beyond 2308"},
        {"x text\n", "line 1: a line starts with its text number"},
        {"12text\n", "line 1: blanks follow the text number"},
        {"12\n", "line 1: blanks follow the text number"},
        {"12   \n", "line 1: text 12 is empty"},
        {"5 a\n\n5 b\n", "line 3: text 5 given twice"},
        {"5 bad \\t escape\n", "line 1: only \\n and \\\\ are escapes"},
        {"5 trailing \\", "line 1: only \\n and \\\\ are escapes"},
        {"5 euro \xE2\x82\xAC\n", "line 1: a character that Latin-1 lacks, or malformed UTF-8"},
        {"5 cut \xC3", "line 1: a character that Latin-1 lacks, or malformed UTF-8"},
        {"5 overlong \xC1\x81\n", "line 1: a character that Latin-1 lacks, or malformed UTF-8"},
    };
    for (const auto& c : cases)
    {
        const STextSource source = ParseTextSource(c.source);
        EXPECT_EQ(source.m_Error, c.error) << c.source;
        EXPECT_TRUE(source.m_Entries.empty()) << c.source;
    }
    // The limit applies to the text without its number: 4096 bytes pass, one more is refused.
    const std::string longest = "7 " + std::string(MOST_TEXT_BYTES, 'a');
    EXPECT_EQ(ParseTextSource(longest).m_Error, "");
    EXPECT_EQ(ParseTextSource(longest + "a").m_Error, "line 1: text longer than 4096 bytes");
}

TEST(TextSourceTest, WritesOneRecordPerNumberUpToTheHighest)
{
    // The layout is a zero header word, length 2 with "ab", two zero lengths for the missing 1 and
    // 2, then length 1 with "c": 4 + 6 + 8 + 5 = 23 bytes.
    const std::vector<uint8_t> bytes = WriteTextFile({{0, "ab"}, {3, "c"}});
    const std::vector<uint8_t> expected = {0, 0, 0, 0,  2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0,
                                           0, 0, 0, 0,  1, 0, 0, 0, 'c'};
    EXPECT_EQ(bytes, expected);
    // Without entries only the header word remains.
    EXPECT_EQ(WriteTextFile({}), std::vector<uint8_t>(4, 0));
}
