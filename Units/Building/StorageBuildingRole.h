#pragma once
// The role of a storage area: a set of piles where carriers put the goods
// that no building needs and take them out again. The player chooses good
// by good what it accepts; the role keeps the economy sectors told which
// goods it accepts, which of its piles are free places and which hold or
// are reserved for which good. It has no worker and does no work itself.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "Units/Building/BuildingRole.h"

class CPile;
class CStorageSideBarInfo;
class CTradePileRole;

class CStorageBuildingRole : public IBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CStorageBuildingRole";
    static constexpr uint32_t OWN_VERSION = 1;
    static constexpr int KIND = 12;
    static constexpr int FLAGS = 38;
    static constexpr int FIRST_GOOD = 1;
    static constexpr int LAST_GOOD = 37;
    static constexpr int PILE_ROOM = 8;
    static constexpr int UPDATE_DELAY = 14;
    static uint32_t s_uClassID;

    CStorageBuildingRole() = default;
    // Version 1 only; a flag count above 38 keeps the first 38.
    explicit CStorageBuildingRole(std::istream& stream);

    // The storage role of the building of the id, null for any other.
    static CStorageBuildingRole* Of(int buildingId);
    static bool IsStorableGood(int good) { return good >= FIRST_GOOD && good <= LAST_GOOD; }

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override;
    void ToggleWork(CBuilding& building) override;
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding& building) override;
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int good) override;
    void OnGoodDelivered(int) override {}
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return KIND; }

    // Player command 5044. A good outside 1..37 is refused: nothing changes
    // and the answer is false.
    bool SetGoodStored(CBuilding& building, int good, bool on);
    int FindEmptyPileOfGood(int good) const;
    bool ReleaseEmptyPile(int pileId);
    int GetFreePileId() const;
    bool ReservePileForGood(int good, int pileId);
    int GetFreeSpaceForGood(int good) const;
    void RegisterPilesInSector(int sector);
    void OnPileSectorChanged(int pileId, int fromSector, int toSector);
    void OnPileGoodChanged(int pileId, int oldGood, int newGood);
    void UnregisterPile(int pileId);
    void FillSideBarInfo(CStorageSideBarInfo& record, bool open) const;
    // The storage side bar in the record it is handed.
    bool FillSideBarInfo(CBuilding& building, CInfoExchange& record, bool refresh) override;

    bool IsGoodStored(int good) const { return good >= 0 && good < FLAGS && m_abyStored[size_t(good)] != 0; }
    const std::vector<uint16_t>& GetPiles() const { return m_vPiles; }
    int GetNextGood() const { return m_nNextGood; }
    // The sector whose accepted goods hold this storage's, 0 while none.
    int GetGoodsSector() const { return m_iGoodsSector; }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    void CreatePiles(CBuilding& building);
    bool Works() const;
    // The index of the pile in the list, -1 for a pile not the storage's.
    int IndexOf(int pileId) const;
    // The pile's entry (free place or storage pile) goes from the sector it
    // is registered in; it is registered in the given one (0: nowhere).
    void Unregister(size_t index, const CPile& pile);
    void Register(size_t index, const CPile& pile, int sector);
    // The accepted goods leave the sector they are registered in.
    void WithdrawGoods();
    // Every flagged good is registered in the sector (a working storage).
    void OfferGoods(int sector);

    int32_t m_nNextGood = 0;
    std::array<uint8_t, FLAGS> m_abyStored{};
    std::vector<uint16_t> m_vPiles;
    // Derived, not stored: per pile, the sector its entry is registered in
    // (0 none), so that every entry leaves the sector it went to.
    std::vector<int32_t> m_vPileSectors;
    // Derived, not stored: where the accepted goods are registered; set
    // again when the piles register after loading.
    int32_t m_iGoodsSector = 0;
    // Derived, not stored: a stand-in's stream was loaded; the piles are
};
