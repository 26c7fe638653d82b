#pragma once
// The pile role of storage areas and trading buildings: the building sets
// the pile's state (free, collecting goods for a trade, holding stored
// goods, giving goods for a trade, reserved for incoming goods) and the
// role lists, unlists, asks for goods and reports to the building by it.

#include <cstdint>
#include <iosfwd>

#include "WorldObjects/Pile/PileRole.h"

class CPile;

class CTradePileRole final : public IPileRole
{
public:
    static constexpr const char* CLASS_NAME = "CTradePileRole";
    static uint32_t s_uClassID;
    static constexpr uint32_t TRADE_VERSION = 2;

    // The trade role of a pile, null for a pile of another role; the
    // pile's trade state, -1 for a pile without one.
    static CTradePileRole* Of(const CPile& pile);
    static int StateOf(const CPile& pile);
    static constexpr int BUILDING_MARKETPLACE = 33;
    static constexpr int BUILDING_STORAGEAREA = 34;

    // The building gives the state. States 1 and 2 read differently by
    // the kind of building, and the pile behaves by the number alone:
    //   state  storage area               trading building
    //   1      holds a good               collecting for the first trade route
    //   2      reserved for a good        holding received goods on offer
    enum EState : int32_t
    {
        FREE = 0,
        COLLECTING = 1,
        STORED = 2,
        COLLECTING_SECOND = 3,
        GIVING = 4,
        INCOMING = 5,
    };
    static constexpr int32_t STORAGE_HOLDS = COLLECTING;
    static constexpr int32_t STORAGE_RESERVED = STORED;

    CTradePileRole() = default;
    // Versions 1 (no taken amount) and 2.
    explicit CTradePileRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void Attach(CPile& pile) override;
    void Update(CPile& pile) override;
    void OnGoodsAdded(CPile& pile, int count) override;
    void OnGoodsTaken(CPile& pile, int count) override;
    void OnEmptied(CPile& pile) override;
    void OnReserved(CPile& pile) override;
    void OnUnreserved(CPile& pile) override;
    void OnAnnounced(CPile& pile) override;
    void OnAnnouncementDropped(CPile& pile) override;
    void OnEnterSector(CPile& pile, int sector) override;
    bool OnLeaveSector(CPile& pile, int sector) override;
    void OnSectorChanged(CPile& pile, int from, int to) override;
    void OnBuildingUnlinked(CPile& pile, int oldBuilding) override;
    void Open(CPile& pile) override;
    void Close(CPile& pile) override;
    bool SetGood(CPile& pile, int good) override;

    void SetState(CPile& pile, int state);
    // A storage area's pile with no goods lying becomes a free place again:
    // unlisted, nothing pending, state 0, good 0.
    void Release(CPile& pile);
    // Books up to count goods out of the pile for a trade; the booked number.
    int AddTakenAmount(int count, const CPile* pile);
    int GetState() const { return m_iState; }
    int GetPendingAmount() const { return m_iPendingAmount; }
    void SetPendingAmount(int amount) { m_iPendingAmount = amount; }
    int GetTakenAmount() const { return m_iTakenAmount; }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    static bool IsCollecting(int state) { return state == COLLECTING || state == COLLECTING_SECOND; }
    static bool BuildingWorks(const CPile& pile);
    static int BuildingType(const CPile& pile);
    // Unlists an offering pile and turns its offer flag off.
    static void StopOffering(CPile& pile);
    void BecomeFree(CPile& pile);
    // An emptied pile becomes free; a storage area's pile through its
    // building, which keeps the economy's registration of it.
    void OnNothingLeft(CPile& pile);

    int32_t m_iState = FREE;
    int32_t m_iPendingAmount = 0;
    int32_t m_iTakenAmount = 0;
};
