// The headless lobby's script: every command, the refusals that name their
// line, and a written script that reads back the same.

#include "Main/LobbyScript.h"

#include <gtest/gtest.h>

namespace
{
using EKind = SLobbyCommand::EKind;

// Builds an expected command for whole-command comparison. The defaults are also expectations: a
// command parsed without a number, text or setting must carry 0, an empty string, 0, up and
// OWN_SLOT in those fields wherever the comparison looks at them.
SLobbyCommand Make(EKind kind, int32_t number = 0, std::string text = {}, int32_t setting = 0, bool up = true,
                   int32_t slot = SLobbyCommand::OWN_SLOT)
{
    SLobbyCommand c;
    c.m_eKind = kind;
    c.m_iNumber = number;
    c.m_Text = std::move(text);
    c.m_iSetting = setting;
    c.m_bUp = up;
    c.m_iSlot = slot;
    return c;
}

TEST(LobbyScript, ReadsEveryCommand)
{
    // Mixes the layouts a script may have: both line endings, a blank line, a comment, leading
    // spaces or a tab, and a last line with no newline. Inside the chat quotes the double space
    // and the # must survive as text.
    const std::string text = "# a client's script\r\n"
                             "search\n"
                             "\n"
                             "  wait 1500\n"
                             "join 0\n"
                             "chat \"hello,  all: #1\"\r\n"
                             "slot colour up\n"
                             "slot 2 down\n"
                             "slot fourth up 3\n"
                             "\tkick 7\n"
                             "start\n"
                             "leave";
    std::vector<SLobbyCommand> commands;
    std::string problem;
    ASSERT_TRUE(CLobbyScript::Parse(text, commands, problem)) << problem;
    // The slot lines take a setting by name or by number: colour gives 0, 2 stays 2 and fourth
    // gives 4. A trailing number picks the slot, so "slot fourth up 3" ends with slot 3, while the
    // two without one keep OWN_SLOT.
    const std::vector<SLobbyCommand> expected = {
        Make(EKind::SEARCH),
        Make(EKind::WAIT, 1500),
        Make(EKind::JOIN, 0),
        Make(EKind::CHAT, 0, "hello,  all: #1"),
        Make(EKind::SLOT, 0, {}, 0, true),
        Make(EKind::SLOT, 0, {}, 2, false),
        Make(EKind::SLOT, 0, {}, 4, true, 3),
        Make(EKind::KICK, 7),
        Make(EKind::START),
        Make(EKind::LEAVE),
    };
    EXPECT_EQ(commands, expected);

    std::vector<SLobbyCommand> again;
    // The round trip compares commands, not text, as the ten commands hold no trace of the comment
    // or the blank line.
    ASSERT_TRUE(CLobbyScript::Parse(CLobbyScript::Write(commands), again, problem)) << problem;
    EXPECT_EQ(again, commands);
}

TEST(LobbyScript, BadLineRefusesTheWholeScript)
{
    struct SCase
    {
        std::string line;
        // A fragment looked for anywhere in the message, so the rest of the wording may change.
        const char* problem;
    } const cases[] = {
        {"dance", "unknown command"},
        {"search now", "expected \"search\""},
        {"join", "expected \"join <n>\""},
        {"join 20", "0 to 19"},
        {"join -1", "0 to 19"},
        {"join 99999999", "0 to 19"},
        {"kick 0", "1 to 7"},
        {"kick 8", "1 to 7"},
        {"wait 600001", "0 to 600000"},
        {"wait 1s", "0 to 600000"},
        {"slot colour", "expected \"slot"},
        {"slot size up", "a setting is"},
        {"slot 3 up", "a setting is"},
        {"slot team sideways", "up or down"},
        {"slot team up 8", "0 to 7"},
        {"chat hello", "expected chat"},
        {"chat \"unclosed", "expected chat"},
        {"chat \"a\" b", "expected chat"},
        {"chat \"a\" \"b\"", "no double quote"},
        {"chat \"" + std::string(96, 'x') + "\"", "at most 95"},
        {"chat \"tab\there\"", "printable"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        // Filled beforehand so that a cleared list, or one holding the "search" read before the
        // bad line, fails the last check.
        std::vector<SLobbyCommand> commands = {Make(EKind::START)};
        std::string problem;
        // The comment line counts too, which puts the bad line third.
        EXPECT_FALSE(CLobbyScript::Parse("search\n# fine so far\n" + c.line + "\nstart\n", commands, problem));
        // Searching backwards from position 0 can match only at the very start of the message.
        EXPECT_EQ(problem.rfind("line 3: ", 0), 0u) << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(commands, std::vector<SLobbyCommand>{Make(EKind::START)});  // untouched
    }
    std::vector<SLobbyCommand> commands;
    std::string problem;
    // The longest text allowed; the table above refuses 96.
    EXPECT_TRUE(CLobbyScript::Parse("chat \"" + std::string(95, 'x') + "\"", commands, problem)) << problem;
    // One comment line, one byte too long, so its size is the only ground for refusal.
    EXPECT_FALSE(CLobbyScript::Parse(std::string(CLobbyScript::MAX_FILE_BYTES + 1, '#'), commands, problem));
    EXPECT_FALSE(CLobbyScript::Read("no-such-lobby-script.txt", commands, problem));
    EXPECT_NE(problem.find("no-such-lobby-script.txt"), std::string::npos);
}
}  // namespace
