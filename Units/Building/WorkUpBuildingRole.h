#pragma once
// The role of the processing buildings with one output pile: a run starts
// when every input pile holds a good that is not promised elsewhere and the
// output pile has room; the worker's job list turns the inputs into the
// product. The charcoal maker burns five times with its second list, then
// once with its first.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "Units/Building/WorkerBuildingRole.h"

class CWorkUpBuildingRole : public IWorkerBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CWorkUpBuildingRole";
    static constexpr uint32_t OWN_VERSION = 2;
    static constexpr int KIND = 2;
    static constexpr int OUTPUT_LIMIT = 8;
    static constexpr int CHARCOAL_MAKER = 21;  // the worker's settler type
    static constexpr int CHARCOAL_RUNS = 5;    // runs of the second list before one of the first
    static uint32_t s_uClassID;

    CWorkUpBuildingRole() = default;
    explicit CWorkUpBuildingRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override;
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding&) override {}
    int GetInputPileForGood(int good) override;
    int GetPileForGood(int good) override;
    void OnGoodDelivered(int) override {}
    void SetPilesBusy(CBuilding& building, bool on) override;
    bool OnWorkerArrived(CBuilding& building, int settlerId) override;
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return KIND; }

    // Every input pile holds more goods than are promised to carriers.
    bool HasInputs() const;

    int GetCharcoalCycle() const { return m_byCharcoalCycle; }
    int GetOutputPile() const { return m_wOutputPile; }
    const std::vector<uint16_t>& GetInputPiles() const { return m_vInputPiles; }

protected:
    // The goods on the output pile; a pile that is gone counts as full.
    int OutputLying() const;

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    // The animation-list entry of the next run.
    int ChooseJob();

    uint8_t m_byCharcoalCycle = 0;
    uint16_t m_wOutputPile = 0;
    std::vector<uint16_t> m_vInputPiles;
};
