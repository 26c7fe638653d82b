#pragma once
// The big temple of the three peoples with magic: once finished it gives
// its player a mana bonus, then brings forth, one after another, up to ten
// settlers of its type's inhabitant kind at its door.

#include <cstdint>
#include <iosfwd>

#include "Units/Building/BuildingRole.h"

class CBigTempleRole : public IBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CBigTempleRole";
    static constexpr uint32_t OWN_VERSION = 2;
    static constexpr int KIND = 17;
    static constexpr int MOST_SETTLERS = 10;
    enum EState : uint8_t
    {
        WAITING = 2,
        READY = 3,
    };
    static uint32_t s_uClassID;

    CBigTempleRole() = default;
    explicit CBigTempleRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override { BindInfo(building); }
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding&) override {}
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int) override { return 0; }
    void OnGoodDelivered(int) override {}
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return KIND; }

    int GetSettlersCreated() const { return m_bySettlersCreated; }

private:
    int GetProductionDelay() const;

    uint8_t m_bySettlersCreated = 0;
};
