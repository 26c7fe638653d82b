/*
 * Drives the text message handler without a game: texts come from a map, classification and
 * display time from a short config string, the player's settings from a mask that a test can
 * change. A warning goes through the config's classification and that mask before it is stored;
 * the tests then read the handler's message list, its window entries and the events recorded by
 * the headless signalry. Time passes only as events sent to the handler. The last two tests use no
 * handler: they hold the shipped warning config and the text names against the table of text keys.
 */
#include "logic/TextMsgHandler.h"

#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "logic/IGameSettingsQuery.h"
#include "logic/IStringEngine.h"
#include "logic/TextKeys.h"
#include "platform/Signalry/HeadlessSignalry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace
{
// Texts by number, which a test can add or replace between two calls. A missing number gives null,
// and that is how the handler learns that a text does not exist. The pointer returned points into
// the map, so it ends when its entry is changed.
class CTestTexts final : public IStringEngine
{
public:
    std::map<int, std::string> m_Texts;
    const char* GetString(int number) const override
    {
        const auto it = m_Texts.find(number);
        return it == m_Texts.end() ? nullptr : it->second.c_str();
    }
};

class CTestSettings final : public IGameSettingsQuery
{
public:
    // One bit in the lowest place of each byte, one byte for each class: all four classes are
    // shown until a test narrows the mask.
    uint32_t m_uSettings = 0x01010101;
    bool m_bOption = false;
    bool IsFirstLanguage() const override { return true; }
    std::u16string GetDefaultComputerName(int) const override { return {}; }
    bool UsesOwnMusicFolder() const override { return false; }
    uint32_t GetMessageSettings() const override { return m_uSettings; }
    bool IsMessagesOptionOn() const override { return m_bOption; }
};

// The values are single bits of that mask: 16777216 is 0x01000000, 65536 is 0x00010000, 256 is
// 0x00000100. 257 is 0x00000101 and so carries two classes at once. The display time of 2 is the
// count from which the ageing test starts.
const char CONFIG[] = "[WARNINGMSG_CLASSIFICATION]\r\n{\r\n"
                      "GUI_WARN_ATTACK_BUILD = 16777216\r\n"
                      "GUI_WARN_TOWER_NO_SOLDIER = 65536\r\n"
                      "GUI_WARN_NO_AXE = 256\r\n"
                      "GUI_WARN_GEOLOGIST_SIGN_194 = 1\r\n"
                      "GUI_WARN_NO_SAW = 257\r\n"
                      "}\r\n"
                      "[MSG_DISPLAYTIMES]\r\n{\r\nDefaultMessageTimeOut = 2\r\n}\r\n";

class TextMsgHandlerTest : public ::testing::Test
{
protected:
    TextMsgHandlerTest()
    {
        // The size without the closing zero of the literal. The handler received its pointer to
        // m_Config while that was still empty; the config is filled only here.
        m_Config.ParseText(CONFIG, sizeof(CONFIG) - 1);
        for (const STextKey& key : GetTextKeys())
            m_Texts.m_Texts[key.m_iNumber] = std::string("text ") + std::to_string(key.m_iNumber);
        // Set after the loop, so that this format stands even if the key table has a text 100.
        m_Texts.m_Texts[100] = "Hello %s, you have %d goods";
        g_pSignalry = &m_Signalry;
    }
    // Runs before the members are destroyed, so the global pointer is already null when m_Signalry
    // goes.
    ~TextMsgHandlerTest() override { g_pSignalry = nullptr; }

    void Tick(int events)
    {
        for (int i = 0; i < events; ++i)
            m_Handler.HandleEvent(CSgn_Event(CTextMsgHandler::EVENT_MOUSE_POSITION, 0, 0));
    }

    // The order of the members matters: the scoped services and the handler hold pointers to the
    // objects declared above them, and members are destroyed in reverse, so the handler goes first
    // and the config last.
    CConfigManager m_Config;
    CTestTexts m_Texts;
    CTestSettings m_Settings;
    TScopedService<IStringEngine> m_ScopedTexts{&m_Texts};
    TScopedService<IGameSettingsQuery> m_ScopedSettings{&m_Settings};
    CHeadlessSignalry m_Signalry;
    CTextMsgHandler m_Handler{&m_Config};
};
}  // namespace

TEST_F(TextMsgHandlerTest, TheFiftyFirstMessageDeletesTheFirst)
{
    for (int i = 0; i < 51; ++i)
        m_Handler.ShowTextMessage("line " + std::to_string(i), 1, i, 0, false);
    ASSERT_EQ(m_Handler.GetMessages().size(), 50u);
    EXPECT_EQ(*m_Handler.GetMessages().front().m_Text, "line 1");
    EXPECT_EQ(*m_Handler.GetMessages().back().m_Text, "line 50");
    m_Handler.SetMessageLimit(3);
    ASSERT_EQ(m_Handler.GetMessages().size(), 3u);
    EXPECT_EQ(*m_Handler.GetMessages().front().m_Text, "line 48");
}

TEST_F(TextMsgHandlerTest, EachClassificationFlagGivesItsClass)
{
    struct SCase
    {
        int text;
        int32_t cls;
    };
    for (const SCase c : {SCase{1787, CTextMsgHandler::CLASS_ATTACK}, SCase{1798, CTextMsgHandler::CLASS_MILITARY},
                          SCase{1790, CTextMsgHandler::CLASS_ECONOMY}, SCase{1272, CTextMsgHandler::CLASS_NORMAL}})
    {
        // Fresh for each case, so a class left from the case before cannot pass for a result.
        int32_t cls = 0;
        EXPECT_TRUE(m_Handler.FilterWarning(c.text, cls)) << c.text;
        EXPECT_EQ(cls, c.cls) << c.text;
    }
    int32_t cls = 0;
    EXPECT_FALSE(m_Handler.FilterWarning(1796, cls));  // no key in this classification
    EXPECT_FALSE(m_Handler.FilterWarning(5, cls));     // a text without key
    EXPECT_FALSE(m_Handler.ShowWarningMessageAt(1796, 1, 3, 4));
    EXPECT_TRUE(m_Handler.GetMessages().empty());
}

TEST_F(TextMsgHandlerTest, SettingsMustHoldTheValuesBitAndItsLowestClass)
{
    struct SCase
    {
        uint32_t settings;
        int text;
        bool passes;
    };
    // 0x00010100 holds the bits of two other classes, but not 0x01000000, so text 1787 is refused.
    const SCase cases[] = {
        {0x01000000, 1787, true}, {0x00010100, 1787, false}, {0x00000100, 1790, true},
        {0x00000001, 1790, false},
        // 257: the notice byte is the lowest in use; both bits pass alone only with the notice flag.
        {0x00000100, 1794, false}, {0x00000001, 1794, true}, {0x00000101, 1794, true},
    };
    for (const SCase& c : cases)
    {
        m_Settings.m_uSettings = c.settings;
        int32_t cls = 0;
        EXPECT_EQ(m_Handler.FilterWarning(c.text, cls), c.passes) << std::hex << c.settings << " " << std::dec << c.text;
    }
}

TEST_F(TextMsgHandlerTest, DuplicatesAreDroppedUnlessForced)
{
    EXPECT_TRUE(m_Handler.ShowWarningMessageAt(1787, 2, 10, 20));
    EXPECT_FALSE(m_Handler.ShowWarningMessageAt(1787, 2, 10, 20));
    // One cell further is another message: the position counts in the comparison.
    EXPECT_TRUE(m_Handler.ShowWarningMessageAt(1787, 2, 10, 21));
    EXPECT_EQ(m_Handler.GetMessages().size(), 2u);
    EXPECT_TRUE(m_Handler.ShowStringMessage(1787, 2, false));
    // Returns true although nothing is added: the count goes from 2 to 3 for the two calls
    // together. The dropped warning above returned false.
    EXPECT_TRUE(m_Handler.ShowStringMessage(1787, 2, false));
    EXPECT_EQ(m_Handler.GetMessages().size(), 3u);
    EXPECT_TRUE(m_Handler.ShowStringMessage(1787, 2, true));
    EXPECT_EQ(m_Handler.GetMessages().size(), 4u);
    EXPECT_FALSE(m_Handler.ShowStringMessage(7, 0, true));  // no such text
}

TEST_F(TextMsgHandlerTest, AgeingEveryTwentyFirstEvent)
{
    m_Handler.ShowWarningMessage(1787, 1);     // remaining 2
    m_Handler.ShowTextMessage("chat", 3, 0, 0, false);  // never expires
    // Twenty events change nothing; the next one takes 1 off. The warning goes 2, 1, 0 at events
    // 21, 42 and 63 less one step: it still stands at 0 after event 42 and is removed at event 63.
    Tick(20);
    EXPECT_EQ(m_Handler.GetMessages().front().m_iRemaining, 2);
    Tick(1);
    EXPECT_EQ(m_Handler.GetMessages().front().m_iRemaining, 1);
    Tick(21);
    EXPECT_EQ(m_Handler.GetMessages().front().m_iRemaining, 0);
    ASSERT_EQ(m_Handler.GetMessages().size(), 2u);
    Tick(21);
    ASSERT_EQ(m_Handler.GetMessages().size(), 1u);
    EXPECT_EQ(m_Handler.GetMessages().front().m_iRemaining, -1);
    EXPECT_EQ(m_Handler.GetMessages().front().m_iClass, CTextMsgHandler::CLASS_PLAYER + 3);
    EXPECT_FALSE(m_Handler.HandleEvent(CSgn_Event(CTextMsgHandler::EVENT_MOUSE_POSITION, 0, 0)));
}

TEST_F(TextMsgHandlerTest, ActivationJumpsAndMarksReadWithinTheUnreadOnly)
{
    m_Handler.ShowWarningMessageAt(1787, 1, 10, 20);
    m_Handler.ShowWarningMessageAt(1790, 1, 30, 40);
    m_Signalry.ClearSentMessages();
    // The index counts unread messages from 0, so 1 is the warning at 30, 40. Reading it leaves it
    // in the message list and takes it out of the window entries.
    EXPECT_TRUE(m_Handler.HandleEvent(CSgn_Event(CTextMsgHandler::EVENT_ACTIVATE, 1, 0)));
    ASSERT_GE(m_Signalry.GetSentMessages().size(), 2u);
    EXPECT_EQ(m_Signalry.GetSentMessages()[0].m_uType, CTextMsgHandler::EVENT_JUMP_TO_POSITION);
    EXPECT_EQ(m_Signalry.GetSentMessages()[0].m_iParam1, 30);
    EXPECT_EQ(m_Signalry.GetSentMessages()[0].m_iParam2, 40);
    EXPECT_EQ(m_Handler.GetMessages()[1].m_byRead, 1);
    EXPECT_EQ(m_Handler.GetWindowEntries().size(), 1u);
    // Index 1 is now past the unread messages: nothing happens.
    m_Signalry.ClearSentMessages();
    for (int index : {1, -1, 1 << 30})
        EXPECT_TRUE(m_Handler.HandleEvent(CSgn_Event(CTextMsgHandler::EVENT_ACTIVATE, index, 0)));
    EXPECT_TRUE(m_Signalry.GetSentMessages().empty());
    EXPECT_EQ(m_Handler.GetMessages()[0].m_byRead, 0);
}

TEST_F(TextMsgHandlerTest, WindowEventCarriesTheUnreadCountAndItsKind)
{
    m_Handler.ShowWarningMessage(1787, 1);
    ASSERT_FALSE(m_Signalry.GetSentMessages().empty());
    EXPECT_EQ(m_Signalry.GetSentMessages().back().m_uType, CTextMsgHandler::EVENT_WINDOW);
    EXPECT_EQ(m_Signalry.GetSentMessages().back().m_iParam1, 1);
    EXPECT_EQ(m_Handler.GetWindowEntries()[0].m_Text, "text 1787");
    m_Settings.m_bOption = true;
    m_Handler.ShowTextMessageLiteral("script", 9);
    EXPECT_EQ(m_Signalry.GetSentMessages().back().m_uType, CTextMsgHandler::EVENT_WINDOW_LITERAL);
    // With the option on, the event carries 1 << 16 above the unread count: two unread messages
    // give 65538.
    EXPECT_EQ(m_Signalry.GetSentMessages().back().m_iParam1, (1 << 16) + 2);
    EXPECT_EQ(m_Handler.GetMessages().back().m_iClass, CTextMsgHandler::CLASS_NORMAL);  // player 9 has no colour
    m_Handler.ShowStringMessage(1598, 0, false);
    EXPECT_EQ(m_Signalry.GetSentMessages().back().m_uType, CTextMsgHandler::EVENT_WINDOW_WAIT);
}

TEST_F(TextMsgHandlerTest, FilteringAgainRemovesWarningsTheSettingsNoLongerShow)
{
    m_Handler.ShowWarningMessage(1787, 1);
    m_Handler.ShowWarningMessage(1790, 1);
    m_Handler.ShowStringMessage(1790, 1, true);  // unfiltered: stays
    m_Settings.m_uSettings = 0x100;
    // The new mask reaches messages already stored through this event: 1787 needs 0x01000000 and
    // goes, both messages with 1790 stay.
    EXPECT_TRUE(m_Handler.HandleEvent(CSgn_Event(CTextMsgHandler::EVENT_FILTER_AGAIN, 0, 0)));
    ASSERT_EQ(m_Handler.GetMessages().size(), 2u);
    EXPECT_EQ(m_Handler.GetMessages()[0].m_iTextNumber, 1790);
}

TEST_F(TextMsgHandlerTest, FormattedTextsAreCutAndFormattedByTheirValues)
{
    const SMessageArg args[] = {"Erik", 12};
    ASSERT_TRUE(m_Handler.ShowFormattedMessage(100, 0, false, false, args));
    EXPECT_EQ(*m_Handler.GetMessages().back().m_Text, "Hello Erik, you have 12 goods");
    // A language file that asks for the wrong kinds or more values than given.
    m_Texts.m_Texts[101] = "%s|%d|%5d|%x|%%|%s|%n";
    // Values are taken in order whatever their kind: %s prints 42, %d prints the text, %5d pads 7
    // to five places, %x turns 255 into ff. %% takes no value, and the last two find none left and
    // print nothing.
    const SMessageArg mixed[] = {42, "text", 7, 255};
    ASSERT_TRUE(m_Handler.ShowFormattedMessageAt(101, 0, 1, 2, false, false, mixed));
    EXPECT_EQ(*m_Handler.GetMessages().back().m_Text, "42|text|    7|ff|%||");
    EXPECT_EQ(m_Handler.GetMessages().back().m_byHasPosition, 1);
    // 600 characters are cut to 511; the text of exactly 511 below keeps its full length.
    m_Texts.m_Texts[102] = std::string(600, 'a');
    ASSERT_TRUE(m_Handler.ShowFormattedMessage(102, 0, false, false, {}));
    EXPECT_EQ(m_Handler.GetMessages().back().m_Text->size(), 511u);
    m_Texts.m_Texts[103] = std::string(511, 'b');
    ASSERT_TRUE(m_Handler.ShowFormattedMessage(103, 0, false, false, {}));
    EXPECT_EQ(m_Handler.GetMessages().back().m_Text->size(), 511u);
    // With the filter, a text without a classification key is refused.
    EXPECT_FALSE(m_Handler.ShowFormattedMessage(100, 0, true, false, args));
}

TEST(WarningTypesTest, OurClassificationHasAKeyForEveryWarningAndNoOther)
{
    std::ifstream in(std::string(KS_SOURCE_DIR) + "/data/Config/WarningTypes.cfg", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    CConfigManager config;
    config.ParseText(text.str().data(), text.str().size());
    int warnings = 0;
    for (const STextKey& key : GetTextKeys())
    {
        if (!key.m_bWarning)
        {
            EXPECT_FALSE(config.Exists("WARNINGMSG_CLASSIFICATION", key.m_pszKey)) << key.m_pszKey;
            continue;
        }
        ++warnings;
        ASSERT_TRUE(config.Exists("WARNINGMSG_CLASSIFICATION", key.m_pszKey)) << key.m_pszKey;
        // Both checks together allow any mix of the four class bits, but at least one: 257 passes,
        // 0 fails the first check and 512 the second.
        const uint32_t v = uint32_t(config.PeekInt("WARNINGMSG_CLASSIFICATION", key.m_pszKey, 0));
        EXPECT_NE(v & 0x01010101u, 0u) << key.m_pszKey << " has no class bit";
        EXPECT_EQ(v & ~0x01010101u, 0u) << key.m_pszKey << " has a bit outside the four classes";
    }
    // The loop has found a key for each warning, so an equal count leaves no room for a further
    // key, such as a misspelt one.
    EXPECT_EQ(config.GetKeyCount("WARNINGMSG_CLASSIFICATION"), warnings) << "a key names no warning of ours";
}

TEST(TextKeysTest, NamesByNumberWithinTheTextRange)
{
    EXPECT_STREQ(GetTextIdName(1787), "GUI_WARN_ATTACK_BUILD");
    EXPECT_STREQ(GetTextIdName(1598), "GUI_SYS_WAIT_FOR_PLAYER");
    // 2308 is still within the range but has no name, so it gives an empty string; 2309 is the
    // first number past the range.
    EXPECT_STREQ(GetTextIdName(2308), "");
    EXPECT_STREQ(GetTextIdName(2309), "<INVALID>");
}
