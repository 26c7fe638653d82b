#pragma once
// The ship occupancy grid: every water cell classified once per map into
// open water, coast water and landing places (its ship-water word, kept in
// the clearance-map array), up to four ships registered per block, and in
// each water cell the closeness of the two nearest ships.

#include <cstdint>
#include <vector>

#include "WorldCore/MapLayer.h"

namespace ShipWater
{
constexpr uint16_t WATER = 0xC000;
constexpr uint16_t COAST = 0x100;
constexpr uint16_t BLOCKED = 0x200;
constexpr uint16_t LANDING = 0x400;
constexpr uint16_t SHIP = 0x800;
constexpr uint16_t BUILDING_MARK = 0x1000;
constexpr uint16_t OPEN = 0xC000;
constexpr uint16_t COAST_WATER = 0xC100;
constexpr uint16_t LANDING_PLACE = 0xC500;
constexpr uint16_t MARKED_NEAR_LAND = 0xC300;
}  // namespace ShipWater

class CShipOccupancyGrid
{
public:
    static constexpr int SLOTS = 4;
    static constexpr int MARK_RADIUS = 9;          // rings 0..9, 271 cells
    static constexpr int UNMARK_SEARCH = 18;

    void InitShipGrid(uint16_t* words, int width, const T_GFX_MAP_ELEMENT* render, const uint8_t* flags);
    void DoneShipGrid();

    bool OccupyShipPosition(uint32_t pos);
    bool CanOccupyShipPosition(uint32_t pos) const;
    bool ReleaseShipPosition(uint32_t pos);
    bool MoveShipPosition(uint32_t newPos, uint32_t oldPos);
    bool OccupyIfEntity(uint32_t pos);
    bool ReleaseIfEntity(uint32_t pos);
    bool IsShipRegistered(uint32_t pos) const;
    // A saved game's words keep the marks of its ships but not the blocks'
    // slots: enters a ship whose cell already carries its mark in a slot,
    // leaving the words as they are.
    bool RestoreShipSlot(uint32_t pos);
    int FindFreeShipSlot(uint32_t pos) const;  // -1 for none

    bool IsInitialised() const { return m_bInitialised; }
    uint16_t GetWord(int x, int y) const { return m_pWords[x + y * m_iWidth]; }

private:
    bool HasEntityAt(uint32_t pos) const;
    void BuildWaterWords(const T_GFX_MAP_ELEMENT* render, const uint8_t* flags);
    bool BlockHasWater(const T_GFX_MAP_ELEMENT* render, int x0, int x1, int y0, int y1) const;
    // The words of the water cells in columns x0..x1 - 1 and rows y0..y1 - 1.
    void BuildWaterStrip(const T_GFX_MAP_ELEMENT* render, const uint8_t* flags, int x0, int x1, int y0, int y1);
    // Every water cell within 9 cells: f(word, ring, x, y).
    template <typename F> void ForEachWaterCellNear(int x, int y, F&& f);
    void MarkShip(uint32_t pos);
    void UnmarkShip(uint32_t pos);
    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < m_iWidth && y < m_iWidth; }
    uint32_t* SlotsOf(uint32_t pos);
    const uint32_t* SlotsOf(uint32_t pos) const;

    uint16_t* m_pWords = nullptr;
    int m_iWidth = 0;
    uint32_t m_auSlots[64 * 66][SLOTS] = {};
    std::vector<uint8_t> m_abyClass;  // class bytes of the strip being built, with its frame
    std::vector<uint8_t> m_abyRow;    // one row of new class bytes during a pass
    std::vector<uint64_t> m_auInside; // per word of a strip's row: 0xFF for each byte inside the map
    bool m_bActive = false;
    bool m_bInitialised = false;
};

extern CShipOccupancyGrid g_ShipGrid;
