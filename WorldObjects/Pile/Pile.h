#pragma once
// A heap of at most 8 units of one good on one cell (more only where goods
// are dropped in a heap). What it does with its goods is up to its role;
// carriers reserve goods on it and announce deliveries through its request
// list, and the economy sector of its cell lists it while it offers goods
// that are not all reserved.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "WorldCore/AnimatedEntity.h"
#include "WorldObjects/Pile/PileRole.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace PileKind
{
constexpr int PRODUCTION = 0;
constexpr int DELIVER = 1;
constexpr int STORAGE = 2;
constexpr int ANYWHERE = 3;
constexpr int TRADE = 4;
constexpr int BUILDING_SITE = 5;
constexpr int LAST = BUILDING_SITE;
}  // namespace PileKind

namespace PileFlag
{
constexpr uint32_t BUILDING_LINKED = 0x20;
constexpr uint32_t LISTED = 0x40;
constexpr uint32_t WORKS = 0x1000;  // constructor's second bit; a building's work flag
}  // namespace PileFlag

namespace Good
{
constexpr int NO_GOOD = 0;
constexpr int LAST = 37;  // GOOD_COUNT - 1 of BaseLib/GoodTypes.h, checked in Pile.cpp
}  // namespace Good

class CPile final : public IAnimatedEntity
{
public:
    static constexpr const char* CLASS_NAME = "CPile";
    static uint32_t s_uClassID;
    static constexpr uint32_t VERSION = 1;
    static constexpr uint32_t REQUEST_VERSION = 1;
    static constexpr int MAX_AMOUNT = 8;
    static constexpr int MAX_REQUESTS = 8;
    static constexpr int WAKE_DELAY = 31;

    struct SRequest
    {
        uint16_t m_wEntityId = 0;
        int8_t m_cAmount = 0;     // -k: k goods reserved for pickup; +1: a delivery announced
        uint8_t m_byLinkKind = 0; // the requester's link slot that points at the pile
    };

    CPile(int x, int y, int good, int amount, std::unique_ptr<IPileRole> role, int id, int variant,
          int slotByte, int drawOffsetX, int drawOffsetY);
    // The stored form; the role is not attached again.
    explicit CPile(std::istream& stream);
    ~CPile() override;

    // Piles live in the pile manager's pool.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;

    // Entity slots.
    void OnKilled() override;
    SGfxObjectInfo* GetDrawInfo() override;
    void Heal(int) override {}
    void Damage(int) override {}
    int GetGoodType() const override { return m_byGood; }
    void SetLink(int linkKind, int id) override;
    int GetLink(int linkKind) const override;
    void LogicUpdate() override;
    void HandleEvent(const CEntityEvent& event) override;

    // The shared draw record with the heap's two pixel offsets.
    void GetDrawInfo(SGfxObjectInfo& record, int& offsetX, int& offsetY) const;
    int GetAmount() const { return m_byAmount; }
    void CancelRequest(int entityId);
    void PostEventToRequesters(const CEntityEvent& event);

    // Goods.
    int AddGoods(int count);
    // Takes up to the count of unreserved goods; the number taken.
    int TakeGoods(int count);
    void TakeReservedGoods(int count);
    void DeliverAnnouncedGoods(int count);
    void AddReservations(int count);
    void AddAnnouncement();
    void DropReservations(int count);
    void TakeAnnouncedGood();
    // False when the list is full: nothing is added or linked.
    bool AddRequest(int linkKind, int pileId, int entityId, int amount);
    int RemoveRequest(int entityId);
    // A refused request adds nothing and voids the requester's request at once (event 9).
    bool RequestPickup(int entityId, int amount, int linkKind);
    bool RequestDelivery(int entityId);
    void CompleteRequest(int entityId);
    void CancelAllReservations();
    void ClearRequests();
    bool HasUnreservedGoods() const { return m_byReserved < m_byAmount; }
    // 64000 - 8000 per good lying - 4000 per good announced, not below 0.
    int GetFreeSpaceWeight() const;
    void RegisterWithEntity(int buildingId);

    // Sector bookkeeping; sector 0 is the sector of the pile's cell.
    void AddToSectorList(int sector);
    void RemoveFromSectorList(int sector);
    void UnlistIfListed(int sector);
    void UpdateGoodStatistics(int delta, int sector);
    void EnterEcoSector(int sector);
    bool LeaveEcoSector(int sector);
    void ChangeEcoSector(int from, int to);
    bool SetGood(int good);
    // Sets the good through the role (only an any-where pile and a trade pile take one).
    bool SetGoodByRole(int good);
    void ChangeRole(int kind);
    void BringToStorageIfFree();
    // Economy sector of the pile's cell, 0 for none.
    int GetCellSector() const;

    // Fields.
    int GetGood() const { return m_byGood; }
    void SetGoodField(int good) { m_byGood = uint8_t(good); }
    int GetReserved() const { return m_byReserved; }
    int GetAnnounced() const { return m_byAnnounced; }
    int GetRoleKind() const { return m_byRoleKind; }
    void SetRoleKind(int kind) { m_byRoleKind = uint8_t(kind); }
    int GetSlotByte() const { return m_bySlot; }
    int GetVariant() const { return m_byVariant; }
    bool GetOfferFlag() const { return m_bOffer; }
    void SetOfferFlag(bool offer) { m_bOffer = offer; }
    bool IsListed() const { return HasStateFlags(PileFlag::LISTED); }
    int GetBuilding() const { return m_wBuilding; }
    IPileRole* GetRole() const { return m_pRole; }
    int GetRequestCount() const { return m_byRequestCount; }
    const SRequest& GetRequest(int index) const { return m_aRequests[size_t(index)]; }
    // The economy sector's per-good list links.
    int GetPrevPileId() const { return m_awAnimWords[0]; }
    int GetNextPileId() const { return m_awAnimWords[1]; }
    void SetPileLinks(int prev, int next)
    {
        m_awAnimWords[0] = uint16_t(prev);
        m_awAnimWords[1] = uint16_t(next);
    }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    // Every call into the role goes through here, so that a role replaced
    // while one of its own methods runs is deleted only after it returned.
    template <typename TCall>
    auto CallRole(TCall call);
    void SetRoleNow(std::unique_ptr<IPileRole> role);
    void NotifyEmptied();

    uint8_t m_byGood = 0;
    uint8_t m_byAmount = 0;
    uint8_t m_byReserved = 0;
    uint8_t m_byAnnounced = 0;
    uint8_t m_byRoleKind = 0;
    uint8_t m_bySlot = 0;
    uint8_t m_byVariant = 0;
    int16_t m_sDrawOffsetX = 0;
    int16_t m_sDrawOffsetY = 0;
    bool m_bOffer = false;
    uint16_t m_wBuilding = 0;
    IPileRole* m_pRole = nullptr;
    std::unique_ptr<IPileRole> m_pOwnedRole;
    std::vector<std::unique_ptr<IPileRole>> m_RetiredRoles;  // replaced while they ran; freed when they returned
    int m_iRoleCallDepth = 0;
    std::array<SRequest, MAX_REQUESTS> m_aRequests{};
    uint8_t m_byRequestCount = 0;

    static SGfxObjectInfo s_DrawInfo;
};

template <typename TCall>
auto CPile::CallRole(TCall call)
{
    struct SGuard
    {
        CPile& m_Pile;
        ~SGuard()
        {
            if (--m_Pile.m_iRoleCallDepth == 0)
                m_Pile.m_RetiredRoles.clear();
        }
    };
    ++m_iRoleCallDepth;
    SGuard guard{*this};
    return call(*m_pRole);
}
