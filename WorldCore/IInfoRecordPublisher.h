#pragma once
// How a filled record reaches the dialogs: the game sends the interface
// event that carries it (602 to open a dialog or menu, 604 to refresh it,
// 606 to open a side bar, 607 to refresh one). Without a game the named
// null sends nothing and says so once in the trace.

#include <cstdint>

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

class IInfoRecordPublisher
{
public:
    virtual ~IInfoRecordPublisher() = default;
    virtual void Publish(uint32_t event, const CInfoExchange& record) = 0;

    static IInfoRecordPublisher& Null();
};
