#pragma once
// The small temple: carriers bring its offering good to its one pile, its
// servant carries one good at a time into the temple, and each time the
// servant comes back from such a donation its player receives mana.

#include <cstdint>
#include <iosfwd>

#include "Units/Building/WorkerBuildingRole.h"

class CSmallTempleRole : public IWorkerBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CSmallTempleRole";
    static constexpr uint32_t OWN_VERSION = 1;
    static constexpr int KIND = 16;
    static uint32_t s_uClassID;

    CSmallTempleRole() = default;
    explicit CSmallTempleRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override { BindInfo(building); }
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding&) override {}
    int GetInputPileForGood(int) override { return 0; }
    // The temple takes its offering whatever the good is called.
    int GetPileForGood(int) override { return m_wPile; }
    void OnGoodDelivered(int) override {}
    void SetPilesBusy(CBuilding& building, bool on) override;
    bool OnWorkerArrived(CBuilding& building, int settlerId) override;
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return KIND; }

    int GetPile() const { return m_wPile; }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);

    uint16_t m_wPile = 0;
    uint32_t m_uReserved = 0;  // stored as 0, read by nothing
};
