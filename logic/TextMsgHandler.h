#pragma once
// The local player's message list: warnings and notices by text number
// (with a map position to jump to or without), chat lines and script texts.
// The handler keeps at most the message limit, ages the messages, filters
// warnings by the warning classification and the player's message
// settings, and tells the message window what to show. The list belongs to
// this machine alone: it is never saved and never read by the simulation.

#include "logic/MessageText.h"
#include "platform/Signalry/ISignalry.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

class IConfigManager;

struct SMessageRecord
{
    int32_t m_iTextNumber = 0;
    int32_t m_iValue = 0;
    int32_t m_iZero = 0;
    int32_t m_iRemaining = 0;  // -1 never expires
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iClass = 0;
    uint8_t m_byHasPosition = 0;
    uint8_t m_byFiltered = 0;
    uint8_t m_byRead = 0;
    std::optional<std::string> m_Text;
};

// One line of the message window: its text and class.
struct SMessageWindowEntry
{
    std::string m_Text;
    int32_t m_iClass = 0;
};

class CTextMsgHandler : public ISgn_Handle
{
public:
    static constexpr int DEFAULT_LIMIT = 50;
    static constexpr int32_t LITERAL_TEXT = 2309;
    static constexpr int32_t LITERAL_TEXT_2 = 16;
    static constexpr int32_t WAIT_FOR_PLAYER_TEXT = 1598;
    static constexpr int32_t CLASS_NORMAL = 165;
    static constexpr int32_t CLASS_MILITARY = 166;
    static constexpr int32_t CLASS_ECONOMY = 167;
    static constexpr int32_t CLASS_ATTACK = 168;
    static constexpr int32_t CLASS_PLAYER = 505;
    static constexpr size_t TEXT_CAPACITY = 512;
    static constexpr int AGEING_PERIOD = 21;

    enum EEvent : uint32_t
    {
        EVENT_MOUSE_POSITION = 21,
        EVENT_JUMP_TO_POSITION = 19,
        EVENT_WINDOW = 615,
        EVENT_WINDOW_OPTION = 616,
        EVENT_WINDOW_WAIT = 633,
        EVENT_WINDOW_LITERAL = 634,
        EVENT_ACTIVATE = 6001,
        EVENT_REFRESH = 6003,
        EVENT_FILTER_AGAIN = 6004,
    };

    // The configuration defaults to the process-wide manager.
    explicit CTextMsgHandler(IConfigManager* config = nullptr);

    bool ShowStringMessage(int32_t text, int32_t value, bool force);
    bool ShowFormattedMessage(int32_t text, int32_t value, bool filter, bool force, std::span<const SMessageArg> args);
    bool ShowFormattedMessageAt(int32_t text, int32_t value, int32_t x, int32_t y, bool filter, bool force,
                                std::span<const SMessageArg> args);
    bool ShowWarningMessageAt(int32_t text, int32_t value, int32_t x, int32_t y);
    bool ShowWarningMessage(int32_t text, int32_t value);
    void ShowTextMessage(const std::string& text, int32_t player, int32_t x, int32_t y, bool force);
    void ShowTextMessageLiteral(const std::string& text, int32_t player);
    void SetMessageLimit(int limit);
    void ClearMessages();

    bool HandleEvent(const CSgn_Event& event) override;

    // Whether the warning of a text number passes, and its class.
    bool FilterWarning(int32_t text, int32_t& cls) const;
    void RefreshWindow(bool option = false);

    const std::deque<SMessageRecord>& GetMessages() const { return m_Messages; }
    const std::vector<SMessageWindowEntry>& GetWindowEntries() const { return m_WindowEntries; }
    int GetMessageLimit() const { return m_iLimit; }

private:
    bool IsListed(const SMessageRecord& record) const;
    void Add(SMessageRecord record);
    bool AddFormatted(int32_t text, int32_t value, int32_t x, int32_t y, bool hasPosition, bool filter, bool force,
                      std::span<const SMessageArg> args);
    bool AddWarning(int32_t text, int32_t value, int32_t x, int32_t y, bool hasPosition);
    int32_t DefaultTimeout() const;
    void Age();
    void Activate(int32_t index);
    void FilterAgain();
    static int32_t PlayerClass(int32_t player);
    static void Send(uint32_t type, int32_t param1, int32_t param2);

    IConfigManager& m_Config;
    std::deque<SMessageRecord> m_Messages;
    std::vector<SMessageWindowEntry> m_WindowEntries;
    int m_iLimit = DEFAULT_LIMIT;
    int m_iAgeingCounter = 0;
};
