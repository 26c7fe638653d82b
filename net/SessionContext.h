#pragma once
// What a session works on, handed to it rather than taken from globals, so
// that several sessions run side by side in one process: the game
// description, which player each slot holds, the datagram link, where the
// session reports to the rest of the program, and its clock. The facade
// fills it from the program's own objects.

#include "net/NetWire.h"

#include <array>
#include <cstdint>

class CSgn_Logic;
#include <functional>
#include <string>

class CGameType;
class IDatagramLink;
struct SNetConfig;

// The places a session's messages lead the player to.
enum class ESessionScreen
{
    MAIN_MENU,
    LAN_CONNECT,
};

class ISessionEventSink
{
public:
    virtual ~ISessionEventSink() = default;
    // An event for the game's event library (4001: the join time-out).
    virtual void SendGameEvent(uint32_t type, int32_t param1, int32_t param2) = 0;
    // A message of the text table, then the screen named.
    virtual void ShowMessage(int32_t textId, ESessionScreen next) = 0;
    // The running-game state's events: 24 load the game (the description
    // as parameter), 25 the game starts running.
    virtual void SendStateEvent(int32_t event) = 0;
    // A logic event for this machine at once (a chat line, a lag report, a
    // missing player's notice), through the event library; the sink takes
    // its ids.
    virtual void DeliverAtOnce(CSgn_Logic& event) = 0;
};

struct SSessionContext
{
    static constexpr int SLOTS = 8;

    CGameType* m_pDescription = nullptr;
    // The player number of each slot, 0 for none; a slot's address is the
    // description's.
    std::array<uint8_t, SLOTS> m_abySlotPlayer{};
    // Null without network.
    IDatagramLink* m_pLink = nullptr;
    ISessionEventSink* m_pEvents = nullptr;
    // Milliseconds; wraps.
    std::function<uint32_t()> m_Clock;
    // The tick that stamps new commands (the event library's), 0 when null.
    std::function<uint32_t()> m_StampingTick;
    // This machine's player number, 0 when null.
    std::function<int()> m_LocalPlayer;
    // The program's configuration when null.
    const SNetConfig* m_pConfig = nullptr;
    // This machine's program checks and its person's name, sent on joining;
    // a host refuses a joiner whose checks differ.
    NetWire::SProgramChecks m_LocalChecks;
    std::u16string m_PlayerName;
};
