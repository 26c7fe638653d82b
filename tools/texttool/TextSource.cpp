/*
 * Turns the readable source of a language file into its binary form. RunTextTool checks the
 * arguments and the source path, reads the whole file and hands it to ParseTextSource, which cuts
 * it into lines, has ParseLine read each text and sorts the entries by number. WriteTextFile
 * relies on that order when it lays out the records. Errors travel as strings, where an empty one
 * means success, and the first fault ends the run before the target is touched.
 */
#include "tools/texttool/TextSource.h"

#include "platform/os/FileProblem.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace
{
// A carriage return does not count as blank, which is why ParseTextSource takes it off the line
// end first.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Appends the Latin-1 byte of the UTF-8 character at text[i]; false for a
// malformed sequence or a character beyond U+00FF.
bool TakeCharacter(std::string_view text, size_t& i, std::string& out)
{
    const auto lead = uint8_t(text[i]);
    if (lead < 0x80)
    {
        out.push_back(char(lead));
        ++i;
        return true;
    }
    // Two-byte sequences are enough, since U+00FF is C3 BF; longer ones lie beyond Latin-1. The
    // index moves only on success.
    if ((lead & 0xE0) != 0xC0 || i + 1 >= text.size())
        return false;
    const auto next = uint8_t(text[i + 1]);
    if ((next & 0xC0) != 0x80)
        return false;
    // Five bits come from the lead byte and six from the next: C3 9F gives 3 * 64 + 31 = 223, the
    // Latin-1 byte DF.
    const unsigned code = (unsigned(lead & 0x1F) << 6) | unsigned(next & 0x3F);
    // A code below 0x80 is an overlong form: C1 81 would give 0x41, a plain "A".
    if (code < 0x80 || code > 0xFF)
        return false;
    out.push_back(char(code));
    i += 2;
    return true;
}

// Returns the fault, or an empty string on success. On a fault the entry may be half filled, so
// the caller must drop it.
std::string ParseLine(std::string_view line, STextEntry& entry)
{
    size_t i = 0;
    int number = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
    {
        number = number * 10 + (line[i] - '0');
        // Tested after every digit, so the number never grows past 23089 before the loop ends and
        // a long run of digits cannot overflow the int.
        if (number > HIGHEST_TEXT_NUMBER)
            return "text number beyond " + std::to_string(HIGHEST_TEXT_NUMBER);
        ++i;
    }
    if (i == 0)
        return "a line starts with its text number";
    if (i == line.size() || !IsBlank(line[i]))
        return "blanks follow the text number";
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    // Blanks before the text are skipped, so a line with nothing else is a fault; blanks after the
    // text stay part of it.
    if (i == line.size())
        return "text " + std::to_string(number) + " is empty";
    entry.m_iNumber = number;
    while (i < line.size())
    {
        if (line[i] == '\\')
        {
            // A backslash at the very end of the line yields the zero character here and is
            // refused like any unknown escape.
            const char escaped = i + 1 < line.size() ? line[i + 1] : '\0';
            if (escaped != 'n' && escaped != '\\')
                return "only \\n and \\\\ are escapes";
            entry.m_Text.push_back(escaped == 'n' ? '\n' : '\\');
            i += 2;
        }
        else if (!TakeCharacter(line, i, entry.m_Text))
            return "a character that Latin-1 lacks, or malformed UTF-8";
        // Counts stored Latin-1 bytes, not source bytes: an escape or a two-byte character adds
        // one.
        if (entry.m_Text.size() > MOST_TEXT_BYTES)
            return "text longer than " + std::to_string(MOST_TEXT_BYTES) + " bytes";
    }
    return {};
}

// Low byte first on any machine: 2308 (0x904) becomes 04 09 00 00.
void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}
}  // namespace

STextSource ParseTextSource(std::string_view source)
{
    STextSource result;
    size_t start = 0;
    for (int lineNumber = 1; start < source.size(); ++lineNumber)
    {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos)
            end = source.size();
        std::string_view line = source.substr(start, end - start);
        // Steps over the line break. After a last line without one, start is size + 1 and the loop
        // ends.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Skipped lines still count towards the line number. A semicolon opens a comment only in
        // the first column; after a blank it reaches ParseLine and is refused.
        if (line.empty() || line[0] == ';' || std::all_of(line.begin(), line.end(), IsBlank))
            continue;
        STextEntry entry;
        std::string error = ParseLine(line, entry);
        if (error.empty())
            for (const STextEntry& known : result.m_Entries)
                if (known.m_iNumber == entry.m_iNumber)
                    error = "text " + std::to_string(entry.m_iNumber) + " given twice";
        if (!error.empty())
        {
            // A faulty source yields no entries at all, so nobody can write part of it by mistake.
            result.m_Entries.clear();
            result.m_Error = "line " + std::to_string(lineNumber) + ": " + error;
            return result;
        }
        result.m_Entries.push_back(std::move(entry));
    }
    std::sort(result.m_Entries.begin(), result.m_Entries.end(),
              [](const STextEntry& a, const STextEntry& b) { return a.m_iNumber < b.m_iNumber; });
    return result;
}

// The entries must ascend without duplicates, because a record carries no number: its place in the
// file is its number.
std::vector<uint8_t> WriteTextFile(const std::vector<STextEntry>& entries)
{
    std::vector<uint8_t> out;
    PutWord(out, 0);
    int next = 0;
    for (const STextEntry& entry : entries)
    {
        // Fills the gap with empty records: after text 0, text 3 first gets zero lengths for 1 and
        // 2.
        for (; next < entry.m_iNumber; ++next)
            PutWord(out, 0);
        PutWord(out, uint32_t(entry.m_Text.size()));
        out.insert(out.end(), entry.m_Text.begin(), entry.m_Text.end());
        next = entry.m_iNumber + 1;
    }
    return out;
}

int RunTextTool(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    static const char* const USAGE =
        "usage: texttool build <language file> <source>\n"
        "  writes the language file from its readable source: one text a line,\n"
        "  its number (0..2308), blanks, the text in UTF-8 (stored as Latin-1)\n";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h"))
    {
        out << USAGE;
        return 0;
    }
    if (argc != 4 || std::string_view(argv[1]) != "build")
    {
        err << USAGE;
        return 2;
    }
    const std::string target = argv[2];
    const std::string sourcePath = argv[3];
    // A pipe or a device would block or never end: only a file is read.
    std::error_code error;
    // A missing path passes this test and is left to the read check that follows.
    if (std::filesystem::exists(sourcePath, error) && !std::filesystem::is_regular_file(sourcePath, error))
    {
        err << sourcePath << ": cannot be read: is not a regular file (a FIFO, a device or a socket)\n";
        return 2;
    }
    if (const std::string problem = ksos::DescribeReadProblem(sourcePath); !problem.empty())
    {
        err << sourcePath << ": cannot be read: " << problem << "\n";
        return 2;
    }
    std::ifstream in(sourcePath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const STextSource source = ParseTextSource(text);
    if (!source.m_Error.empty())
    {
        err << sourcePath << ": " << source.m_Error << "\n";
        return 2;
    }
    if (const std::string problem = ksos::DescribeWriteProblem(target); !problem.empty())
    {
        err << target << ": cannot be written: " << problem << "\n";
        return 2;
    }
    // Written beside the target and renamed, so a failed write leaves the
    // old file, never half a new one.
    const std::vector<uint8_t> bytes = WriteTextFile(source.m_Entries);
    // The scratch file lies in the target's folder, so the rename stays within one file system;
    // the process id keeps two runs apart.
    const std::string scratch = target + ".new-" + std::to_string(::getpid());
    {
        std::ofstream file(scratch, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes the buffer, so a full disk may show only now. The one test after it also
        // covers a failed open or write.
        file.close();
        if (!file)
        {
            std::filesystem::remove(scratch, error);
            err << target << ": cannot be written\n";
            return 2;
        }
    }
    std::filesystem::rename(scratch, target, error);
    if (error)
    {
        std::filesystem::remove(scratch, error);
        err << target << ": cannot be written: " << error.message() << "\n";
        return 2;
    }
    out << target << ": " << source.m_Entries.size() << " texts\n";
    return 0;
}
