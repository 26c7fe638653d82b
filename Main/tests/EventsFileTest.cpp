// The events file's text: what each kind of line reads as, the writer's
// lines read back unchanged, and a damaged file refused with its line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Main/EventsFile.h"

namespace
{
using namespace std::string_literals;

// The kind is left at its default, which the comparisons below rely on being an interface event.
// The other two builders start from this one and then set their own kind.
SEventLine Event(uint32_t tick, uint32_t type, int32_t first, int32_t second, bool add = false)
{
    SEventLine line;
    line.m_uTick = tick;
    line.m_uType = type;
    line.m_iFirst = first;
    line.m_iSecond = second;
    line.m_bAddToSelection = add;
    return line;
}

// The ids keep their order and may include 0 and 65535, the ends of the range the reader accepts.
SEventLine Command(uint32_t tick, int player, uint32_t type, int32_t first, int32_t second,
                   std::vector<uint16_t> ids = {})
{
    SEventLine line = Event(tick, type, first, second);
    line.m_eKind = SEventLine::COMMAND;
    line.m_byPlayer = uint8_t(player);
    line.m_Ids = std::move(ids);
    return line;
}

// Serves the gui, mouse and view lines. Mouse and view lines have no type, so the tests pass 0,
// with x as the first value and y as the second.
SEventLine Of(SEventLine::EKind kind, uint32_t tick, uint32_t type, int32_t first, int32_t second)
{
    SEventLine line = Event(tick, type, first, second);
    line.m_eKind = kind;
    return line;
}

// Runs in three steps: a text in loose form is read and compared field by field, then written in
// the writer's one fixed form, then read again and compared with the first result.
TEST(EventsFile, ReadsEveryKindOfLineAndWritesItBackTheSame)
{
    // The sample mixes comments, a blank line, a carriage return, leading spaces, a tab,
    // hexadecimal numbers and x,y pairs, all of which the reader must accept. Only its last line,
    // back at tick 0, makes the whole text refused.
    const std::string text = "# a scenario\n"
                             "\n"
                             "1 event 437 0 64          # placement of type 64\n"
                             "1 mouse 20,22\r\n"
                             "  2\tevent 477 0x10 20,22\n"
                             "2 event 478 1,2 65535,0 add\n"
                             "3 command 2 5014 -1 4294967295 7 65535 0\n"
                             "3 command 8 5050 0x7fffffff -2147483648\n"
                             "4 gui 603 0 -5\n"
                             "0 gui 19 1 2\n";
    // Tick 0 holds only what the game said; it may stand first or later.
    std::vector<SEventLine> lines;
    std::string problem;
    ASSERT_FALSE(CEventsFile::Parse(text, lines, problem));
    EXPECT_EQ(problem, "line 10: tick 0 after tick 4: the lines go in the order of their ticks");

    // Moves the last line to the front: rfind finds where it starts, and the text is cut there.
    // The ticks then never fall, and the same lines are accepted.
    const std::string ordered = "0 gui 19 1 2\n" + text.substr(0, text.rfind("0 gui"));
    ASSERT_TRUE(CEventsFile::Parse(ordered + "9 view 0,1023\n", lines, problem)) << problem;
    // A pair given as a parameter is packed as y * 65536 + x, so 20,22 becomes 22 * 65536 + 20 =
    // 1441812. Parameters are 32 bits wide and kept signed, so 4294967295 reads as -1, the same
    // value as the -1 written beside it.
    const std::vector<SEventLine> expected = {
        Of(SEventLine::GUI, 0, 19, 1, 2),
        Event(1, 437, 0, 64),
        Of(SEventLine::MOUSE, 1, 0, 20, 22),
        Event(2, 477, 16, 22 * 65536 + 20),
        Event(2, 478, 2 * 65536 + 1, 65535, true),
        Command(3, 2, 5014, -1, -1, {7, 65535, 0}),
        Command(3, 8, 5050, 0x7fffffff, INT32_MIN),
        Of(SEventLine::GUI, 4, 603, 0, -5),
        Of(SEventLine::VIEW, 9, 0, 0, 1023),
    };
    // The loop indexes both vectors by the same number, so unequal sizes must stop the test.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i] == expected[i]) << "line " << i << ": " << CEventsFile::Format(lines[i]);

    std::ostringstream written;
    CEventsFile::Write(written, lines);
    // The written form is decimal and signed, without comments or extra spaces. A pair in an event
    // comes out as its packed number, 2,1 style input included, while mouse and view lines keep
    // x,y.
    EXPECT_EQ(written.str(), "0 gui 19 1 2\n"
                             "1 event 437 0 64\n"
                             "1 mouse 20,22\n"
                             "2 event 477 16 1441812\n"
                             "2 event 478 131073 65535 add\n"
                             "3 command 2 5014 -1 -1 7 65535 0\n"
                             "3 command 8 5050 2147483647 -2147483648\n"
                             "4 gui 603 0 -5\n"
                             "9 view 0,1023\n");
    std::vector<SEventLine> again;
    ASSERT_TRUE(CEventsFile::Parse(written.str(), again, problem)) << problem;
    EXPECT_TRUE(again == lines);
}

TEST(EventsFile, RefusesADamagedLineWithItsNumberAndKeepsNothing)
{
    const struct
    {
        // A std::string because one case holds a zero byte, at which a plain C string would end.
        // That literal is split after \0 so that the digits behind it are not read as part of the
        // octal escape, and its s suffix keeps the full length.
        std::string m_Text;
        const char* m_pProblem;
    } cases[] = {
        {"1 event 400 0 0", "line 1: an interface event wants a whole number from 401 to 485, not \"400\""},
        {"1 event 486 0 0", "line 1: an interface event wants a whole number from 401 to 485, not \"486\""},
        {"1 event 485 0 0\n2 event 401 0", "line 2: the line ends where the second parameter should follow"},
        {"1 event 477 0 0 0", "line 1: the line goes on after its last value: \"0\""},
        {"1 event 477 0 0 add", "line 1: the line goes on after its last value: \"add\""},
        {"1 event 478 0 0 more", "line 1: a box (478) may end with \"add\", nothing else"},
        {"1 command 0 5001 0 0", "line 1: the player wants a whole number from 1 to 8, not \"0\""},
        {"1 command 9 5001 0 0", "line 1: the player wants a whole number from 1 to 8, not \"9\""},
        {"1 command 1 5000 0 0", "line 1: a player command wants a whole number from 5001 to 5050"},
        {"1 command 1 5051 0 0", "line 1: a player command wants a whole number from 5001 to 5050"},
        {"1 command 1 5014 0 0 65536", "line 1: an entity id wants a whole number from 0 to 65535, not \"65536\""},
        {"1 command 1 5014 4294967296 0", "line 1: the first parameter wants a number of 32 bits"},
        {"1 command 1 5014 -2147483649 0", "line 1: the first parameter wants a number of 32 bits"},
        {"1 command 1 5014 0x123456789 0", "line 1: the first parameter wants a number of 32 bits"},
        {"1 command 1 5014 0xfg 0", "line 1: the first parameter wants a number of 32 bits"},
        {"1 command 1 5014 0 65536,0", "line 1: the second parameter wants a number of 32 bits"},
        {"1 command 1 5014 0 1,", "line 1: the second parameter wants a number of 32 bits"},
        {"1 command 1 5014 0 +1", "line 1: the second parameter wants a number of 32 bits"},
        {"1 gui 477 0 0", "line 1: a gui line names what the game said, not an interface event or command (477)"},
        {"1 gui 5025 0 0", "line 1: a gui line names what the game said"},
        {"1 mouse 3", "line 1: the cell wants a map cell x,y (each 0 to 65535), not \"3\""},
        {"1 view 3,4 5", "line 1: the line goes on after its last value: \"5\""},
        {"1 jump 3,4", "line 1: unknown kind of line \"jump\": event, command, gui, mouse or view"},
        {"x event 401 0 0", "line 1: the tick wants a whole number from 0 to 4294967295, not \"x\""},
        {"4294967296 event 401 0 0", "line 1: the tick wants a whole number from 0 to 4294967295"},
        {"0 event 401 0 0", "line 1: tick 0 comes before the first tick"},
        {"# one\n\n5 event 401 0 0\n4 event 401 0 0", "line 4: tick 4 after tick 5"},
        {"1 event 401 0 0\n1 event 4\0" "01 0 0"s, "line 2: a zero byte"},
        {"7", "line 1: the line ends where the kind of line should follow"},
    };
    for (const auto& c : cases)
    {
        // Starts with one line in place, so the size check at the end shows that a refused text
        // neither clears the caller's lines nor adds to them.
        std::vector<SEventLine> lines = {Event(1, 401, 0, 0)};
        std::string problem;
        EXPECT_FALSE(CEventsFile::Parse(c.m_Text, lines, problem)) << c.m_Text;
        // Compares only the beginning of the message, so an expected text may stop before the
        // quoted value or the explanation.
        EXPECT_EQ(problem.rfind(c.m_pProblem, 0), 0u) << c.m_Text << ": " << problem;
        EXPECT_EQ(lines.size(), 1u) << c.m_Text;
    }
}

// Both limits are tried at the last accepted count and at one more.
TEST(EventsFile, TakesAtMostTheRingsEventsForOneTickAndAHundredIds)
{
    std::string text;
    // Events and commands alternate, 511 and 512 of them, because the limit of 1023 counts both
    // kinds together.
    for (int i = 0; i < 1023; ++i)
        text += "5 " + std::string(i % 2 ? "event 401 0 0\n" : "command 1 5002 0 0\n");
    // The gui and mouse lines do not count towards the limit: with them tick 5 has 1025 lines and
    // is still accepted.
    text += "5 gui 603 0 0\n5 mouse 1,1\n";
    std::vector<SEventLine> lines;
    std::string problem;
    // The event at tick 6 is accepted because the count starts anew with each tick. That makes
    // 1023 + 2 + 1 = 1026 lines.
    ASSERT_TRUE(CEventsFile::Parse(text + "6 event 401 0 0\n", lines, problem)) << problem;
    EXPECT_EQ(lines.size(), 1026u);
    EXPECT_FALSE(CEventsFile::Parse(text + "5 event 401 0 0\n", lines, problem));
    EXPECT_EQ(problem, "line 1026: more than 1023 events and commands at tick 5, more than the game takes between "
                       "two ticks");

    std::string ids;
    for (int i = 0; i < 100; ++i)
        ids += " " + std::to_string(i);
    ASSERT_TRUE(CEventsFile::Parse("1 command 1 5014 0 0" + ids, lines, problem)) << problem;
    // The vector still held the 1026 lines read above, so finding the new command at index 0 shows
    // that a successful read replaces the old contents.
    EXPECT_EQ(lines[0].m_Ids.size(), 100u);
    EXPECT_FALSE(CEventsFile::Parse("1 command 1 5014 0 0" + ids + " 100", lines, problem));
    EXPECT_EQ(problem, "line 1: a command takes at most 100 entity ids, not 101");
}

// Read puts the file's path in front of every problem, whether it comes from the text, from a path
// that is a folder or from a path that does not exist.
TEST(EventsFile, AFileThatCannotBeReadIsNamed)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ks-events-file-test";
    std::filesystem::create_directories(folder);
    const std::string bad = (folder / "bad.txt").string();
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before Read opens it.
    std::ofstream(bad) << "1 event 401 0 0\n2 event 402\n";
    std::vector<SEventLine> lines;
    std::string problem;
    EXPECT_FALSE(CEventsFile::Read(bad, lines, problem));
    EXPECT_EQ(problem, "the events file \"" + bad + "\", line 2: the line ends where the first parameter should follow");
    EXPECT_FALSE(CEventsFile::Read(folder.string(), lines, problem));
    EXPECT_EQ(problem, "the events file \"" + folder.string() + "\" is not a plain file");
    EXPECT_FALSE(CEventsFile::Read((folder / "none.txt").string(), lines, problem));
    EXPECT_EQ(problem, "the events file \"" + (folder / "none.txt").string() + "\" does not exist");
    // Opening the stream again empties the file first, so the damaged second line is gone and the
    // one view line is all that is read.
    std::ofstream(bad) << "3 view 1,2\n";
    ASSERT_TRUE(CEventsFile::Read(bad, lines, problem)) << problem;
    EXPECT_EQ(lines.size(), 1u);
    std::filesystem::remove_all(folder);
}
}  // namespace
