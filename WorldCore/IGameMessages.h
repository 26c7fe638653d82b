#pragma once
// The records and messages of the running game: how a filled record
// reaches the dialogs (the game sends the interface event that carries it:
// 602 to open a dialog or menu, 604 to refresh it, 606 to open a side bar,
// 607 to refresh one) and the local player's warnings that buildings,
// settlers, vehicles and the economy raise (a text with the map position the
// interface can jump to). The game object answers it; without a game the
// named null sends and shows nothing and says so once for each.

#include <cstdint>

#include "BaseLib/TraceOnce.h"

class CInfoExchange;

namespace InfoEvent
{
constexpr uint32_t OPEN = 602;
constexpr uint32_t REFRESH = 604;
constexpr uint32_t SIDE_BAR_OPEN = 606;
constexpr uint32_t SIDE_BAR_REFRESH = 607;

constexpr uint32_t Dialog(bool refresh) { return refresh ? REFRESH : OPEN; }
constexpr uint32_t SideBar(bool refresh) { return refresh ? SIDE_BAR_REFRESH : SIDE_BAR_OPEN; }
}  // namespace InfoEvent

class IGameMessages
{
public:
    // Warnings the settlers raise: a unit under attack, a saboteur at work.
    static constexpr int UNDER_ATTACK = 1787;
    static constexpr int SABOTAGE = 1785;

    virtual ~IGameMessages() = default;
    virtual void Publish(uint32_t event, const CInfoExchange& record) = 0;
    virtual void ShowWarningMessageAt(int text, int player, int x, int y) = 0;

    static IGameMessages& Null();
};

// No game: no dialog sees a record and no warning is shown.
class CNullGameMessages : public IGameMessages
{
public:
    void Publish(uint32_t, const CInfoExchange&) override { m_Trace(); }
    void ShowWarningMessageAt(int, int, int, int) override { m_WarningTrace(); }

private:
    static inline CTraceOnce m_Trace{"info records: no game publishes them, no dialog sees one"};
    static inline CTraceOnce m_WarningTrace{"no settler warnings installed: the warning is not shown"};
};
