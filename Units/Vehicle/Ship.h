#pragma once
// The water vehicle under the transport ship, the ferry and the war ships:
// one cell on the moving-entity layer and in the ship occupancy grid, the
// ship walker's steps, and a repair every 20 ticks near a shipyard.

#include <cstdint>
#include <iosfwd>

#include "Units/Vehicle/Vehicle.h"

class CStaticConfigVarInt;

class CShip : public CVehicle
{
public:
    static constexpr uint32_t VERSION = 1;
    static constexpr uint32_t SERVICE_TICKS = 20;
    static constexpr int SHIPYARD_REACH = 15;
    static constexpr int BUILDING_SHIPYARD = 31;
    static constexpr uint8_t BADGE_SELECTED = 27;
    static constexpr uint8_t BADGE_HIGHLIGHTED = 89;
    static constexpr uint8_t DRAW_KIND = 2;

    CShip(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    explicit CShip(std::istream& stream);

    void Store(std::ostream& stream) const override;
    // Also after loading, when the saved grid words already carry the
    // ship's mark: its slot in the ship grid again.
    void ClearSelectionFlags() override;
    SGfxObjectInfo* GetDrawInfo() override;
    void UpdateAction() override;
    void UnloadAll() override {}
    void StartNextTask() override;
    void OccupyCells(int32_t position) override;
    void ReleaseCells(int32_t position) override;
    void ApplyWalkStep(int stepResult) override;

    // The first shipyard of any player within 15 cells, in spiral order;
    // 0 for none.
    int FindShipyard() const;
    // Health up by the repair rate, never past the row's.
    void Repair();
    // The repair check, at most once in 20 ticks.
    void Service(uint32_t now);
    // The health bar step: 81 at full health up to 88; 0 without health.
    int GetHealthBar() const;
    uint32_t GetLastService() const { return m_uLastService; }
    static CStaticConfigVarInt& RepairRate();

protected:
    // The draw record of the hull, without the bars.
    SGfxObjectInfo& FillDrawRecord();
    // The task list's patrol entry with a negative coordinate gets the
    // ship's own cell.
    void ResolvePatrolTarget();

    static SGfxObjectInfo s_DrawInfo;
    uint32_t m_uLastService = 0;
};
