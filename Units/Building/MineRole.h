#pragma once
// The role of the mines: each work cycle costs one unit of work credit,
// which the mine buys by eating from its food piles; the cycle digs the
// mine's resource out of the cells around it, and a successful dig sends
// the worker to put the ore on the output pile. The mine keeps the results
// of its last 15 cycles for its productivity. Computer players above level
// 1 get more credit and dig better.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "Units/Building/WorkerBuildingRole.h"

class CMineRole : public IWorkerBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CMineRole";
    static constexpr uint32_t OWN_VERSION = 1;
    static constexpr int KIND = 7;
    static constexpr int HISTORY = 15;
    static constexpr uint8_t DUG = 100;
    // The mine rests at least this many delay periods after each cycle.
    static constexpr int MINIMUM_DELAY = 4;
    static constexpr int OUTPUT_LIMIT = 8;
    static constexpr int CREDIT_AT_START = 10;
    static constexpr int PREFERRED_FOOD_CREDIT = 10;
    static constexpr int OTHER_FOOD_CREDIT = 2;
    // The cells a dig chooses from: the first entries of the spiral.
    static constexpr int DIG_CELLS = 64;
    static constexpr int DELIVERY_WAKE_TICKS = 16;
    static uint32_t s_uClassID;

    CMineRole() = default;
    explicit CMineRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override { BindInfo(building); }
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding&) override {}
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int good) override;
    void OnGoodDelivered(int good) override;
    bool OnWorkerArrived(CBuilding& building, int settlerId) override;
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return KIND; }

    // 0..100: the mean of the last 15 results.
    int GetProductivity() const;
    // Eats one food when there is one and adds its credit (computer level
    // `level`); the credit gained.
    int Eat(int level, int outputLying);
    // One dig in the cells around the building; true when ore was found.
    bool Dig(const CBuilding& building, int level);

    int GetResourceKind() const { return m_byResourceKind; }
    int GetWorkCredit() const { return m_byWorkCredit; }
    void SetWorkCredit(int credit) { m_byWorkCredit = uint8_t(credit); }
    int GetOutputPile() const { return m_wOutputPile; }
    const std::vector<uint16_t>& GetInputPiles() const { return m_vInputPiles; }
    const std::vector<uint16_t>& GetFoodPiles() const { return m_vFoodPiles; }
    const std::array<uint8_t, HISTORY>& GetHistory() const { return m_abyHistory; }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    void WorkCycle(CBuilding& building);
    void Record(uint8_t result);

    uint8_t m_byResourceKind = 0;
    uint8_t m_byWorkCredit = 0;
    uint16_t m_wOutputPile = 0;
    std::vector<uint16_t> m_vInputPiles;
    std::vector<uint16_t> m_vFoodPiles;
    std::array<uint8_t, HISTORY> m_abyHistory{};
};
