#pragma once
// The land vehicle on wheels, the base of the cart and the catapults: it
// fills its own cell and the six around it on the moving-entity layer,
// drives cell by cell, boards a ferry and is put down again on a shore.

#include <cstdint>
#include <iosfwd>

#include "Units/Vehicle/Vehicle.h"

class CStaticConfigVarInt;

// The events a land vehicle takes from ferries and player commands.
namespace WheelerEvent
{
constexpr int32_t LEFT_BEHIND = 7;  // the ferry sailed without it
constexpr int32_t BOARD = 24;       // second value: the vehicle to board
constexpr int32_t LAND = 25;        // values: ferry, x, y of the landing cell
}  // namespace WheelerEvent

class CWheeler : public CVehicle
{
public:
    static constexpr uint32_t VERSION = 1;
    static constexpr uint8_t BADGE_SELECTED = 73;
    static constexpr uint8_t BADGE_HIGHLIGHTED = 90;
    // Set while the vehicle is linked to a ferry.
    static constexpr uint32_t FLAG_LINKED = 0x20;

    CWheeler(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    explicit CWheeler(std::istream& stream);

    void Store(std::ostream& stream) const override;
    void OnKilled() override;
    SGfxObjectInfo* GetDrawInfo() override;
    void SetLink(int linkKind, int id) override;
    int GetLink(int linkKind) const override;
    void HandleEvent(const CEntityEvent& event) override;
    void UnloadAll() override {}
    void OccupyCells(int32_t position) override;
    void ReleaseCells(int32_t position) override;
    void ApplyWalkStep(int stepResult) override;

    // Where the cart puts itself down; a plain wheeler does nothing.
    virtual void PlaceAt(int32_t /*position*/) {}
    // Drives to the vehicle (a ferry) and books its passage.
    virtual void BoardVehicle(int vehicleId);
    // The picture while the body turns, at the orientation shown.
    virtual SVehicleTurnSprite SetTurnSprite(uint8_t orientation) const { return GetTurnSpriteAt(orientation); }
    // The animation entry drawn while driving or standing.
    virtual int GetDrawEntry() const { return m_wAnimation; }

    // Off the map while aboard a ferry: no cells, no grid, not selectable.
    void LeaveMap();
    // At a hall: health up by the repair rate, never past the row's.
    void Repair();
    static CStaticConfigVarInt& RepairRate();

    int32_t GetTargetPosition() const { return m_iTargetPosition; }

protected:
    // The landing of event 25; true when the vehicle is back on the map.
    bool Land(int x, int y);
    void FillDrawRecord(SGfxObjectInfo& record, int entry, int direction, int frame) const;
    // Of the six cells at the spiral entries firstEntry + 2 x ((k + 3) mod 6)
    // for the directions k from the facing round, the first that holds no
    // entity or an entity of some kind; 0 when none.
    int32_t FindFreeCellAround(int firstEntry) const;

    static SGfxObjectInfo s_DrawInfo;
    int32_t m_iTargetPosition = 0;
    int32_t m_iLink = 0;
    int32_t m_iReserved = 0;

private:
    void RememberMarkedCells();
    // Bit 0 the own cell, bit d + 1 the neighbour of direction d: the cells
    // this vehicle marked, so that it clears no one else's.
    uint8_t m_byMarkedCells = 0;
};
