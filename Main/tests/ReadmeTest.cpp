// The README's lists of what the program takes cannot drift from the
// program: every option --help names has its line among the README's
// options and no other stands there, and the tables of the events file's
// kinds of line, player commands and interface events hold exactly the
// rows the reader, the executor and the input processor know. A new
// option, command or event only needs its README line.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Main/EventsFile.h"
#include "Main/HeadlessOptions.h"
#include "logic/InputProcessor.h"
#include "logic/NetInputProcessor.h"

namespace
{
std::string ReadReadme()
{
    std::ifstream in(KS_README);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of the section that starts with the heading, up to the next
// heading of its level or above.
std::vector<std::string> Section(const std::string& text, const std::string& heading)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    const size_t level = heading.find(' ');
    bool inside = false;
    for (std::string line; std::getline(in, line);)
    {
        if (inside && line.rfind("#", 0) == 0 && line.find(' ') <= level)
            break;
        if (inside)
            lines.push_back(line);
        if (line == heading)
            inside = true;
    }
    EXPECT_TRUE(inside) << "the README has no heading \"" << heading << "\"";
    return lines;
}

// The first match of the pattern's group at the start of each line.
std::set<std::string> Leading(const std::vector<std::string>& lines, const std::string& pattern)
{
    std::set<std::string> found;
    const std::regex start(pattern);
    for (const std::string& line : lines)
    {
        std::smatch match;
        if (std::regex_search(line, match, start, std::regex_constants::match_continuous))
        {
            EXPECT_TRUE(found.insert(match[1]).second) << "given twice: " << line;
        }
    }
    return found;
}

template <class TRange>
std::set<std::string> Numbers(const TRange& range)
{
    std::set<std::string> numbers;
    for (const auto& number : range)
        numbers.insert(std::to_string(number));
    return numbers;
}

TEST(Readme, ListsEveryOptionOfTheUsageAndNoOther)
{
    std::set<std::string> usage;
    const std::string text = SHeadlessOptions::USAGE;
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        usage.insert(it->str());
    ASSERT_GT(usage.size(), 5u) << text;
    EXPECT_EQ(Leading(Section(ReadReadme(), "## The options of `Keystead`"), "- `(--[a-z][a-z-]*)"), usage);
}

TEST(Readme, TablesTheKindsOfLineTheReaderTakes)
{
    std::set<std::string> kinds;
    for (const char* kind : CEventsFile::LINE_KINDS)
    {
        kinds.insert(kind);
        // A kind of the list is one the reader knows, whatever it says of
        // the values that follow.
        std::vector<SEventLine> lines;
        std::string problem;
        CEventsFile::Parse("1 " + std::string(kind) + " 1", lines, problem);
        EXPECT_EQ(problem.find("unknown kind"), std::string::npos) << problem;
    }
    EXPECT_EQ(Leading(Section(ReadReadme(), "### The kinds of line"), "\\| `([a-z]+)` \\|"), kinds);
}

TEST(Readme, TablesEveryPlayerCommandOfTheExecutor)
{
    std::vector<uint32_t> kinds;
    for (const SCommandRow& row : CNetInputProcessor::GetCommandTable())
        kinds.push_back(row.m_uKind);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(Leading(Section(ReadReadme(), "### Player commands"), "\\| ([0-9]+) \\|"), Numbers(kinds));
}

TEST(Readme, TablesEveryInterfaceEventTheInputTakes)
{
    const std::vector<int> events = CInputProcessor::GetHandledEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(Leading(Section(ReadReadme(), "### Interface events"), "\\| ([0-9]+) \\|"), Numbers(events));
}
}  // namespace
