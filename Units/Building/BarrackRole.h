#pragma once
// The role of a finished barracks: it turns free carriers of its economy
// sector into the soldiers the sector has ordered, with the weapons,
// armour and gold bars that lie on its own piles. It picks the highest
// level it can serve, and among equal levels the kind after the one it
// recruited last; the carrier walks in, takes the goods and changes type.

#include <cstdint>
#include <vector>

#include "Units/Building/BuildingRole.h"

class CAddSoldierSideBarInfo;
class CBarracksInfo;

class CBarrackRole final : public IBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CBarrackRole";
    static constexpr uint32_t OWN_VERSION = 3;
    static uint32_t s_uClassID;

    static constexpr int ENTRIES = 10;
    static constexpr int NO_KIND = -1;
    static constexpr int LAST_KIND = 2;
    static constexpr int FIRST_UPDATE_TICKS = 31;
    static constexpr int UPDATE_TICKS = 13;
    static constexpr int TEXT_NO_CARRIER = 1796;

    // One soldier the barracks can make: its type and what it takes.
    struct SRecruit
    {
        int m_iSettlerType = 0;
        int m_iWeapon = 0;
        int m_iSecondGood = 0;  // 0: none
        int m_iGoldBars = 0;
    };

    CBarrackRole() = default;
    explicit CBarrackRole(std::istream& stream);

    // Entry 0..9 of the people's recruit table; the zero entry for the
    // Dark Tribe and outside the table.
    static SRecruit GetRecruit(int people, int entry);
    // 1..3 for the levels of a type, 4 for the squad leader, 0 for none.
    static int GetLevel(int settlerType);
    // 0 swordsman, 1 bowman, 2 the people's third kind, NO_KIND else.
    static int GetKind(int settlerType);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding&, SBuildingDrawInfo&) override {}
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override { BindInfo(building); }
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding&) override {}
    int GetInputPileForGood(int good) override { return GetPileForGood(good); }
    int GetPileForGood(int good) override;
    bool HasPileForGood(int good) override { return GetPileForGood(good) != 0; }
    void OnGoodDelivered(int) override {}
    bool OnWorkerArrived(CBuilding&, int) override { return true; }
    void OnWorkerLost(int) override {}
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override;
    void CheckLoaded(const CBuilding& building) const override;

    // The records of the dialog and the side bar (read only).
    void FillBarracksInfo(const CBuilding& building, CBarracksInfo& record) const;
    static void FillAddSoldierSideBarInfo(const CBuilding& building, CAddSoldierSideBarInfo& record);
    // The side bar's record to the dialogs: 606 to open, 607 to refresh.
    static void ShowAddSoldierSideBar(const CBuilding& building, bool open);
    // The soldier side bar in the record it is handed.
    bool FillSideBarInfo(CBuilding& building, CInfoExchange& record, bool refresh) override;

    int GetKindRotation() const { return m_byKindRotation; }
    const std::vector<uint16_t>& GetPiles() const { return m_vPiles; }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);

    // The entry the piles and orders allow, -1 for none; wanted tells
    // whether any entry's order was open.
    int ChooseRecruit(const CBuilding& building, int sector, bool& wanted) const;
    void Recruit(CBuilding& building, int sector, int entry);
    // Goods lying on the good's pile and not reserved; 0 without pile.
    int FreeGoods(int good);

    uint8_t m_byKindRotation = LAST_KIND;
    std::vector<uint16_t> m_vPiles;
};
