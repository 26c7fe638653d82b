/*
 * Keeps the list of messages to the player and passes the unread ones to the message window
 * through events. The Show methods build a record, filter it where asked, usually check for a
 * repeat and hand it to Add, which makes room and calls RefreshWindow. HandleEvent drives the
 * rest: mouse position events age the messages, and other events activate, refresh or filter them
 * again. A read message stays in the list until it ages out or is removed, but has no window
 * entry.
 */
#include "logic/TextMsgHandler.h"

#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "logic/IGameSettingsQuery.h"
#include "logic/IStringEngine.h"
#include "logic/TextKeys.h"

namespace
{
constexpr const char* TIMES_SECTION = "MSG_DISPLAYTIMES";
constexpr const char* TIMEOUT_KEY = "DefaultMessageTimeOut";
constexpr int32_t DEFAULT_TIMEOUT = 60;
constexpr const char* CLASSIFICATION_SECTION = "WARNINGMSG_CLASSIFICATION";
constexpr uint32_t FLAG_NOTICE = 0x1;
constexpr uint32_t FLAG_ECONOMY = 0x100;
constexpr uint32_t FLAG_MILITARY = 0x10000;
constexpr uint32_t FLAG_ATTACK = 0x1000000;
constexpr int32_t NEVER = -1;
constexpr int32_t PLAYERS = 8;
}  // namespace

CTextMsgHandler::CTextMsgHandler(IConfigManager* config)
    : m_Config(config ? *config : *CConfigManager::GetInstance())
{
}

// The time counts ageing passes, not seconds. It is read anew for each message, so a changed
// setting leaves the messages already listed alone.
int32_t CTextMsgHandler::DefaultTimeout() const
{
    return m_Config.PeekInt(TIMES_SECTION, TIMEOUT_KEY, DEFAULT_TIMEOUT);
}

// Players count from 0 here: 0 to 7 get a class of their own, and 8 falls back to CLASS_NORMAL.
int32_t CTextMsgHandler::PlayerClass(int32_t player)
{
    return player >= 0 && player < PLAYERS ? CLASS_PLAYER + player : CLASS_NORMAL;
}

void CTextMsgHandler::Send(uint32_t type, int32_t param1, int32_t param2)
{
    if (g_pSignalry)
        g_pSignalry->SendAMessage(CSgn_Event(type, param1, param2));
}

// A text without a key, or whose key is not in the classification section, is refused. cls may be
// changed even when the result is false, so it counts only on true.
bool CTextMsgHandler::FilterWarning(int32_t text, int32_t& cls) const
{
    const char* key = GetTextIdName(unsigned(text));
    if (!*key || !m_Config.Exists(CLASSIFICATION_SECTION, key))
        return false;
    const uint32_t v = uint32_t(m_Config.PeekInt(CLASSIFICATION_SECTION, key, 0));
    // The class follows the highest flag set, but the switch tested at the end follows the lowest
    // byte in use. A value of 0x10100 gives CLASS_MILITARY and yet needs 0x100 in the settings:
    // 0x10000 alone passes the first test and fails the second.
    if (v & FLAG_ATTACK)
        cls = CLASS_ATTACK;
    else if (v & FLAG_MILITARY)
        cls = CLASS_MILITARY;
    else if (v & FLAG_ECONOMY)
        cls = CLASS_ECONOMY;
    else
        cls = CLASS_NORMAL;
    const uint32_t settings = Service<IGameSettingsQuery>().GetMessageSettings();
    if ((v & settings) == 0)
        return false;
    // The lowest class whose byte of the value is in use must be switched on too.
    for (const uint32_t flag : {FLAG_NOTICE, FLAG_ECONOMY, FLAG_MILITARY, FLAG_ATTACK})
        if (v & (flag * 0xFF))
            return (settings & flag) != 0;
    return false;
}

// Messages already read count as well, so a repeat is held back until the first one has left the
// list. The wording itself is not compared.
bool CTextMsgHandler::IsListed(const SMessageRecord& record) const
{
    for (const SMessageRecord& m : m_Messages)
        if (m.m_iTextNumber == record.m_iTextNumber && m.m_iValue == record.m_iValue && m.m_iX == record.m_iX &&
            m.m_iY == record.m_iY)
            return true;
    return false;
}

void CTextMsgHandler::Add(SMessageRecord record)
{
    // The test for empty ends the loop when the limit is 0. The list is then cleared, the new
    // record is dropped and the window is still refreshed.
    while (!m_Messages.empty() && int(m_Messages.size()) >= m_iLimit)
        m_Messages.pop_front();
    if (m_iLimit > 0)
        m_Messages.push_back(std::move(record));
    RefreshWindow();
}

bool CTextMsgHandler::ShowStringMessage(int32_t text, int32_t value, bool force)
{
    if (!Service<IStringEngine>().GetString(text))
        return false;
    SMessageRecord record;
    record.m_iTextNumber = text;
    record.m_iValue = value;
    record.m_iRemaining = DefaultTimeout();
    record.m_iClass = CLASS_NORMAL;
    // A repeat counts as success here and in AddFormatted, whereas AddWarning returns false for
    // it.
    if (!force && IsListed(record))
        return true;
    Add(std::move(record));
    return true;
}

bool CTextMsgHandler::AddFormatted(int32_t text, int32_t value, int32_t x, int32_t y, bool hasPosition, bool filter,
                                   bool force, std::span<const SMessageArg> args)
{
    const char* format = Service<IStringEngine>().GetString(text);
    if (!format)
        return false;
    SMessageRecord record;
    record.m_iClass = CLASS_NORMAL;
    if (filter)
    {
        if (!FilterWarning(text, record.m_iClass))
            return false;
        // The mark makes FilterAgain test this message again later; unmarked messages are passed
        // over there.
        record.m_byFiltered = 1;
    }
    record.m_iTextNumber = text;
    record.m_iValue = value;
    record.m_iRemaining = DefaultTimeout();
    record.m_iX = x;
    record.m_iY = y;
    record.m_byHasPosition = hasPosition ? 1 : 0;
    // The finished text is stored because the arguments are not kept. Records without a text are
    // looked up by number in RefreshWindow.
    record.m_Text = FormatMessageText(format, args, TEXT_CAPACITY);
    if (!force && IsListed(record))
        return true;
    Add(std::move(record));
    return true;
}

bool CTextMsgHandler::ShowFormattedMessage(int32_t text, int32_t value, bool filter, bool force,
                                           std::span<const SMessageArg> args)
{
    return AddFormatted(text, value, 0, 0, false, filter, force, args);
}

bool CTextMsgHandler::ShowFormattedMessageAt(int32_t text, int32_t value, int32_t x, int32_t y, bool filter,
                                             bool force, std::span<const SMessageArg> args)
{
    return AddFormatted(text, value, x, y, true, filter, force, args);
}

bool CTextMsgHandler::AddWarning(int32_t text, int32_t value, int32_t x, int32_t y, bool hasPosition)
{
    SMessageRecord record;
    if (!Service<IStringEngine>().GetString(text) || !FilterWarning(text, record.m_iClass))
        return false;
    record.m_iTextNumber = text;
    record.m_iValue = value;
    record.m_iRemaining = DefaultTimeout();
    record.m_iX = x;
    record.m_iY = y;
    record.m_byHasPosition = hasPosition ? 1 : 0;
    record.m_byFiltered = 1;
    if (IsListed(record))
        return false;
    Add(std::move(record));
    return true;
}

bool CTextMsgHandler::ShowWarningMessageAt(int32_t text, int32_t value, int32_t x, int32_t y)
{
    return AddWarning(text, value, x, y, true);
}

bool CTextMsgHandler::ShowWarningMessage(int32_t text, int32_t value)
{
    return AddWarning(text, value, 0, 0, false);
}

void CTextMsgHandler::ShowTextMessage(const std::string& text, int32_t player, int32_t x, int32_t y, bool force)
{
    SMessageRecord record;
    record.m_iTextNumber = LITERAL_TEXT;
    record.m_iValue = player;
    // NEVER stops Age from counting the message down and Activate from marking it read, so it
    // leaves only through the message limit or ClearMessages.
    record.m_iRemaining = NEVER;
    record.m_iX = x;
    record.m_iY = y;
    record.m_iClass = PlayerClass(player);
    record.m_Text = text.substr(0, TEXT_CAPACITY - 1);
    if (!force && IsListed(record))
        return;
    Add(std::move(record));
}

// Makes no check for repeats: the same line sent twice is listed twice.
void CTextMsgHandler::ShowTextMessageLiteral(const std::string& text, int32_t player)
{
    SMessageRecord record;
    record.m_iTextNumber = LITERAL_TEXT_2;
    record.m_iValue = player;
    record.m_iRemaining = NEVER;
    record.m_iClass = PlayerClass(player);
    record.m_Text = text.substr(0, TEXT_CAPACITY - 1);
    Add(std::move(record));
}

void CTextMsgHandler::SetMessageLimit(int limit)
{
    if (limit == m_iLimit)
        return;
    // A negative limit becomes 0, which empties the list below and makes Add drop each new record.
    m_iLimit = limit < 0 ? 0 : limit;
    while (int(m_Messages.size()) > m_iLimit)
        m_Messages.pop_front();
}

void CTextMsgHandler::ClearMessages()
{
    m_Messages.clear();
}

bool CTextMsgHandler::HandleEvent(const CSgn_Event& event)
{
    switch (event.m_uType)
    {
    case EVENT_MOUSE_POSITION:
        // Mouse position events serve as the clock, with one ageing pass for every AGEING_PERIOD
        // of them. The result is false, as for an event not handled here.
        if (++m_iAgeingCounter >= AGEING_PERIOD)
        {
            m_iAgeingCounter = 0;
            Age();
        }
        return false;
    case EVENT_ACTIVATE:
        Activate(event.m_iParam1);
        return true;
    case EVENT_REFRESH:
        RefreshWindow();
        return true;
    case EVENT_FILTER_AGAIN:
        FilterAgain();
        return true;
    default:
        return false;
    }
}

void CTextMsgHandler::Age()
{
    bool unreadWent = false;
    for (auto it = m_Messages.begin(); it != m_Messages.end();)
    {
        // A message with 2 left goes to 1 and 0 in two passes and is removed in the third. NEVER
        // is below 0 and matches neither branch.
        if (it->m_iRemaining > 0)
            --it->m_iRemaining;
        else if (it->m_iRemaining == 0)
        {
            // Read messages have no window entry, so only the loss of an unread one calls for a
            // refresh.
            unreadWent = unreadWent || !it->m_byRead;
            it = m_Messages.erase(it);
            continue;
        }
        ++it;
    }
    if (unreadWent)
        RefreshWindow();
}

void CTextMsgHandler::Activate(int32_t index)
{
    // The index comes from an event: anything outside the unread messages is ignored.
    if (index < 0)
        return;
    int32_t unread = 0;
    // The index counts unread messages only, in the order RefreshWindow lists them. In a list of
    // read, unread, unread, index 1 picks the third message.
    for (SMessageRecord& m : m_Messages)
    {
        if (m.m_byRead)
            continue;
        if (unread++ != index)
            continue;
        if (m.m_byHasPosition)
            Send(EVENT_JUMP_TO_POSITION, m.m_iX, m.m_iY);
        if (m.m_iRemaining != NEVER)
        {
            // The entry drops out of the window with the refresh, so the indices of the later
            // entries move down by one.
            m.m_byRead = 1;
            RefreshWindow();
        }
        return;
    }
}

void CTextMsgHandler::FilterAgain()
{
    bool any = false;
    for (auto it = m_Messages.begin(); it != m_Messages.end();)
    {
        int32_t cls = 0;
        // The class found here is thrown away: a message that stays keeps the class it was given
        // when it was added.
        if (it->m_byFiltered && !FilterWarning(it->m_iTextNumber, cls))
        {
            it = m_Messages.erase(it);
            any = true;
            continue;
        }
        ++it;
    }
    if (any)
        RefreshWindow();
}

void CTextMsgHandler::RefreshWindow(bool option)
{
    m_WindowEntries.clear();
    for (const SMessageRecord& m : m_Messages)
    {
        if (m.m_byRead)
            continue;
        const char* text = m.m_Text ? m.m_Text->c_str() : Service<IStringEngine>().GetString(m.m_iTextNumber);
        m_WindowEntries.push_back(SMessageWindowEntry{text ? text : "", m.m_iClass});
    }
    const bool secondFlag = option || Service<IGameSettingsQuery>().IsMessagesOptionOn();
    uint32_t type = secondFlag ? EVENT_WINDOW_OPTION : EVENT_WINDOW;
    // The newest message decides the event, even if it has been read. This overrides the choice
    // made from the option, which still travels in the parameter below.
    if (!m_Messages.empty() && m_Messages.back().m_iTextNumber == WAIT_FOR_PLAYER_TEXT)
        type = EVENT_WINDOW_WAIT;
    else if (!m_Messages.empty() && m_Messages.back().m_iTextNumber == LITERAL_TEXT_2)
        type = EVENT_WINDOW_LITERAL;
    // Bit 16 carries the option and the bits below it the number of entries: option on with three
    // entries gives 65536 + 3 = 65539.
    Send(type, (int32_t(secondFlag) << 16) + int32_t(m_WindowEntries.size()), 0);
}
