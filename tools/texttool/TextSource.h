#pragma once
// The readable source of a language file: one text a line, its number
// (0..2308), then blanks, then the text in UTF-8. Lines starting with ';'
// and blank lines are comments. In a text, "\n" stands for a line break
// and "\\" for a backslash. The language file stores texts in Latin-1, so a
// character beyond U+00FF is refused.

#include <cstdint>
#include <string>
#include <iosfwd>
#include <string_view>
#include <vector>

struct STextEntry
{
    int m_iNumber = 0;
    std::string m_Text;  // Latin-1 bytes
};

struct STextSource
{
    std::vector<STextEntry> m_Entries;  // in ascending number order
    std::string m_Error;                // "line N: ..." for the first fault
};

constexpr int HIGHEST_TEXT_NUMBER = 2308;
constexpr size_t MOST_TEXT_BYTES = 4096;

STextSource ParseTextSource(std::string_view source);

// The language file: a header word of 0 and one record per number from 0 to
// the highest number given, length 0 for the numbers without a text.
std::vector<uint8_t> WriteTextFile(const std::vector<STextEntry>& entries);

// "texttool build <file> <source>": 0 on success; 2 with a message on err
// for a usage error, a source that cannot be read or holds a fault, or a
// file that cannot be written (then any old file stays as it was).
int RunTextTool(int argc, char** argv, std::ostream& out, std::ostream& err);
