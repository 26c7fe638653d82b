// The window's command line and its frame grabs, without a display.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Main/FrameGrab.h"
#include "Main/HeadlessOptions.h"
#include "platform/Lumenforge/FrameBuffer.h"

namespace
{
// Each row is one command line. Ticks are accepted up to and including 100000000, an empty piece
// between or after commas is refused, and --grab-at is refused unless --window is there, in
// whichever order the two come.
TEST(WindowOptions, WindowAndGrabTicksAreReadWithinTheirBounds)
{
    struct SCase
    {
        std::vector<const char*> m_Words;
        SHeadlessOptions::EResult m_eResult;
        bool m_bWindow;
        std::vector<uint32_t> m_GrabAt;
        // Part of the expected message, looked up with find; for a RUN row it is not used.
        const char* m_pProblem;
    };
    const SCase cases[] = {
        {{}, SHeadlessOptions::RUN, false, {}, ""},
        {{"--window"}, SHeadlessOptions::RUN, true, {}, ""},
        {{"--window", "--grab-at", "0,300"}, SHeadlessOptions::RUN, true, {0, 300}, ""},
        {{"--grab-at=7", "--window"}, SHeadlessOptions::RUN, true, {7}, ""},
        {{"--window", "--grab-at", "100000000"}, SHeadlessOptions::RUN, true, {100000000}, ""},
        {{"--window", "--grab-at", "100000001"}, SHeadlessOptions::WRONG, false, {}, "not \"100000001\""},
        {{"--window", "--grab-at", "1,,2"}, SHeadlessOptions::WRONG, false, {}, "parted by commas, not \"1,,2\""},
        {{"--window", "--grab-at", "1,"}, SHeadlessOptions::WRONG, false, {}, "not \"1,\""},
        {{"--window", "--grab-at", ""}, SHeadlessOptions::WRONG, false, {}, "not \"\""},
        {{"--grab-at", "5"}, SHeadlessOptions::WRONG, false, {}, "give --window with it"},
        {{"--window", "--window"}, SHeadlessOptions::WRONG, false, {}, "--window is given twice"},
        {{"--window=1"}, SHeadlessOptions::WRONG, false, {}, "unknown option \"--window=1\""},
    };
    for (const SCase& c : cases)
    {
        // The first word stands for the program's name, as in a real argv, and is not read as an
        // option.
        std::vector<const char*> argv = {"Keystead"};
        argv.insert(argv.end(), c.m_Words.begin(), c.m_Words.end());
        SHeadlessOptions options;
        std::string problem;
        const auto result = SHeadlessOptions::Parse(int(argv.size()), argv.data(), options, problem);
        const std::string line = c.m_Words.empty() ? "(none)" : c.m_Words.front();
        ASSERT_EQ(result, c.m_eResult) << line << ": " << problem;
        // The options are compared only after a successful parse, so the window flag and ticks in
        // a WRONG row carry no expectation.
        if (result == SHeadlessOptions::RUN)
        {
            EXPECT_EQ(options.m_bWindow, c.m_bWindow) << line;
            EXPECT_EQ(options.m_GrabAt, c.m_GrabAt) << line;
        }
        else
            EXPECT_NE(problem.find(c.m_pProblem), std::string::npos) << problem;
    }
}

// A folder of its own for each test, removed by the destructor even when an assertion leaves the
// test early.
struct CGrabFolder
{
    std::filesystem::path m_Path;
    CGrabFolder()
    {
        // mkdtemp writes the chosen name over the X characters, so it needs a writable array and
        // not a literal.
        char name[] = "/tmp/ks-grab-XXXXXX";
        m_Path = mkdtemp(name);
    }
    ~CGrabFolder()
    {
        // The overloads with an error code do not throw on a file system error, which matters
        // inside a destructor.
        std::error_code ignored;
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_Path, ignored);
    }
};

TEST(FrameGrab, NamesCountUpPassingOverTakenOnesAndRowsArePadded)
{
    CGrabFolder folder;
    const std::filesystem::path grabs = folder.m_Path / "Grab";
    std::filesystem::create_directories(grabs);
    std::ofstream(grabs / "frame000001.bmp") << "taken";
    CFrameGrab grab(grabs.string());
    // An odd width makes the padding visible, as bitmap rows must fill a multiple of four bytes.
    // With the 54 header bytes the file has 54 + 3 * 1604 = 4866.
    CFrameBuffer frame(801, 3);
    ASSERT_TRUE(grab.Save(frame));
    EXPECT_EQ(grab.GetLastPath(), (grabs / "frame000000.bmp").string());
    ASSERT_TRUE(grab.Save(frame));
    EXPECT_EQ(grab.GetLastPath(), (grabs / "frame000002.bmp").string());
    // The counter is the next number to try. The name passed over counts as well, so two saved
    // frames leave it at 3.
    EXPECT_EQ(grab.GetCounter(), 3u);
    // 801 pixels of two bytes: 1602 bytes, padded to 1604 a row.
    EXPECT_EQ(std::filesystem::file_size(grabs / "frame000000.bmp"), 54u + 3u * 1604u);
    EXPECT_EQ(std::filesystem::file_size(grabs / "frame000001.bmp"), 5u);  // left as it was
}

TEST(FrameGrab, AFolderThatTakesNoFileEndsTheGrabbingAndWritesNothing)
{
    // A file in place of the folder: refused to everyone alike (a read-only
    // folder is not, to the superuser the tests may run as).
    CGrabFolder folder;
    const std::filesystem::path blocked = folder.m_Path / "Grab";
    std::ofstream(blocked) << "a file, not a folder";
    CFrameGrab grab(blocked.string());
    CFrameBuffer frame(4, 4);
    EXPECT_FALSE(grab.Save(frame));
    // One failure switches the grabbing off for good; without that, each later frame would try the
    // disk again.
    EXPECT_FALSE(grab.IsOn());
    EXPECT_EQ(grab.GetCounter(), 1u);  // stopped at the first failure
    EXPECT_FALSE(grab.Save(frame));
    EXPECT_EQ(grab.GetCounter(), 1u);  // and tries no more
    EXPECT_TRUE(std::filesystem::is_regular_file(blocked));
    // The 20 bytes are the length of the text written above, so the blocking file was not
    // overwritten.
    EXPECT_EQ(std::filesystem::file_size(blocked), 20u);
}
}  // namespace
