#pragma once
// The role of the gathering buildings (woodcutter, stonecutter, fisher,
// water carrier, hunter): one worker fetches what is already in the
// working area and brings it back to the building's one output pile.

#include <cstdint>

#include "Units/Building/WorkerBuildingRole.h"

class CGatherBuildingRole : public IWorkerBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CGatherBuildingRole";
    static constexpr uint32_t OWN_VERSION = 1;
    static constexpr int KIND = 6;
    // The pile takes no more once this many goods lie on it.
    static constexpr int PILE_LIMIT = 8;
    static constexpr int HUNTER_HUT = 7;
    static uint32_t s_uClassID;

    CGatherBuildingRole() = default;
    explicit CGatherBuildingRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override;
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding&) override {}
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int) override { return m_wOutputPile; }
    void OnGoodDelivered(int) override {}
    bool OnWorkerArrived(CBuilding& building, int settlerId) override;
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return KIND; }

    int GetOutputPile() const { return m_wOutputPile; }

protected:
    // The goods lying on the output pile; a pile that is gone counts as
    // full, so that nothing is brought to it.
    int GoodsOnPile() const;
    // The worker type's search function of the entry (0 the first).
    void UseSearchFunction(const CBuilding& building, int entry);
    // The output pile from the type's first pile entry; drawing values
    // and the building's drawing of the pile for the farm.
    void CreateOutputPile(CBuilding& building, bool withDrawing);
    // The worker goes out: it is shown, and the event tells it where to.
    void SendOut(const CBuilding& building, const CEntityEvent& event) const;
    // The dialog record: the header, the pile's good and its goods; the
    // slider byte and the goods shown are the role's.
    void SendDialog(CBuilding& building, bool refresh, uint8_t slider, int goods) const;

    uint16_t m_wOutputPile = 0;

private:
    // A huntable animal near the working area in the building's sector.
    bool FindGame(const CBuilding& building);
};
