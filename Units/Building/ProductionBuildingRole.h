#pragma once
// The role of the smiths: a workshop with one output pile per product that
// makes the product the owner's orders ask for (the weapon smith, when no
// order is open, draws one by the weapon shares). The worker's job list
// takes the inputs and puts the chosen product on its pile.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "Units/Building/WorkerBuildingRole.h"

class CAddToolSideBarInfo;
class CWeaponSideBarInfo;

class CProductionBuildingRole : public IWorkerBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CProductionBuildingRole";
    static constexpr uint32_t OWN_VERSION = 2;
    static constexpr int KIND = 4;
    // The goods all output piles hold together before the smith stops.
    static constexpr int OUTPUT_LIMIT = 8;
    static uint32_t s_uClassID;

    CProductionBuildingRole() = default;
    explicit CProductionBuildingRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override { BindInfo(building); }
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
    // The tool or the weapon side bar, by the record it is handed.
    bool FillSideBarInfo(CBuilding& building, CInfoExchange& record, bool refresh) override;

    // The side bars of the selected smith: its tools' or weapons' orders,
    // written into the record and handed to the dialogs.
    void FillToolSideBarInfo(const CBuilding& building, CAddToolSideBarInfo& record, bool open) const;
    void FillWeaponSideBarInfo(const CBuilding& building, CWeaponSideBarInfo& record, bool open) const;

    bool HasOutputSpace() const;
    bool HasAllInputs() const;
    // Sets the product of the next run; false when there is none to make.
    bool ChooseProduct(const CBuilding& building);

    int GetCurrentGood() const { return m_byCurrentGood; }
    int GetLastProductIndex() const { return m_byLastProductIndex; }
    const std::vector<uint16_t>& GetOutputPiles() const { return m_vOutputPiles; }
    const std::vector<uint16_t>& GetInputPiles() const { return m_vInputPiles; }
    const std::vector<uint8_t>& GetProducts() const { return m_vProducts; }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    // The search in turn over the sector's orders, from the product after
    // the last one chosen so.
    bool ChooseOrderedProduct(int sector, bool weapons);
    bool DrawWeaponByShare(int sector);

    uint8_t m_byCurrentGood = 0;
    uint8_t m_byLastProductIndex = 0;
    std::vector<uint16_t> m_vOutputPiles;
    std::vector<uint16_t> m_vInputPiles;
    std::vector<uint8_t> m_vProducts;
};
