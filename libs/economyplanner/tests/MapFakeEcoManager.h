// The scripted manager with a small map: block flags and values, cell
// resources and ground, farm cells, a spiral, work areas apart from the
// buildings' own cells, and the player's housing figures. Everything not
// set answers 0 or false.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "libs/economyplanner/EcoTask.h"
#include "libs/economyplanner/tests/FakeEcoManager.h"

// Tests fill the containers directly and each override looks its answer up there. Buildings,
// piles, events and the command log still come from the base fake, as do the queries not
// overridden here.
class CMapFakeEcoManager : public CFakeEcoManager {
public:
    using Cell = std::pair<int32_t, int32_t>;
    using Keyed = std::tuple<int32_t, int32_t, int32_t>;  // kind or index, x, y

    // Coordinates are matched exactly as passed, with no conversion between cells and blocks, so a
    // test must enter them in the units the library asks with.
    std::set<Cell> m_flagA2, m_flagB1, m_flagB2;
    // The sums are set on their own and not added up from m_blockResourceA, so a test that needs
    // both must keep them consistent.
    std::map<Keyed, int32_t> m_blockValues, m_blockResourceA, m_blockSums, m_cellResources;
    std::set<Keyed> m_ground;  // (class, x, y)
    std::set<Cell> m_inSector;
    // Keyed by the cell alone; the first argument of CountFarmCells is ignored.
    std::map<Cell, int32_t> m_farmCells;
    std::map<Cell, uint32_t> m_groundKind6;
    std::map<int32_t, Cell> m_workAreas;  // by building
    // Offsets from the centre, handed out in this order.
    std::vector<Cell> m_spiral;
    // One value for all buildings.
    int32_t m_nInfoValueB = 0;
    int32_t m_nHousingCapacity = 0;
    int32_t m_nPlayerCounter = 0;

    int32_t GetBlockFlagA2(int32_t nX, int32_t nY) override { return m_flagA2.count({nX, nY}) ? 1 : 0; }
    int32_t GetBlockFlagB1(int32_t nX, int32_t nY) override { return m_flagB1.count({nX, nY}) ? 1 : 0; }
    int32_t GetBlockFlagB2(int32_t nX, int32_t nY) override { return m_flagB2.count({nX, nY}) ? 1 : 0; }
    int32_t GetBlockValue(int32_t nIndex, int32_t nX, int32_t nY) override {
        return Get(m_blockValues, nIndex, nX, nY);
    }
    int32_t GetBlockResourceA(int32_t nKind, int32_t nX, int32_t nY) override {
        return Get(m_blockResourceA, nKind, nX, nY);
    }
    int32_t SumBlockResource(int32_t nKind, int32_t nX, int32_t nY) override { return Get(m_blockSums, nKind, nX, nY); }
    int32_t GetCellResource(int32_t nKind, int32_t nX, int32_t nY) override {
        return Get(m_cellResources, nKind, nX, nY);
    }
    bool IsGroundKind(int32_t nClass, int32_t nX, int32_t nY) override { return m_ground.count({nClass, nX, nY}) != 0; }
    bool IsCellInSector(int32_t nX, int32_t nY) override { return m_inSector.count({nX, nY}) != 0; }
    int32_t CountFarmCells(int32_t, int32_t nX, int32_t nY) override {
        // Counts every query, including those for cells without an entry, so a test can check how
        // often the library asks.
        ++m_nFarmCellQueries;
        const auto it = m_farmCells.find({nX, nY});
        return it == m_farmCells.end() ? 0 : it->second;
    }
    uint32_t FindGroundKind6InBlock(int32_t nX, int32_t nY) override {
        const auto it = m_groundKind6.find({nX, nY});
        return it == m_groundKind6.end() ? 0 : it->second;
    }
    // An entry in m_workAreas wins and returns true even if no building has that id.
    // GetBuildingPosition keeps answering with the building's own cell, so a test can see which of
    // the two the library used.
    bool GetEntityPosition(int32_t nEntity, int32_t* pX, int32_t* pY) override {
        const auto it = m_workAreas.find(nEntity);
        if (it == m_workAreas.end()) return GetBuildingPosition(nEntity, pX, pY);
        *pX = it->second.first;
        *pY = it->second.second;
        return true;
    }
    int32_t GetBuildingInfoValueB(int32_t) override { return m_nInfoValueB; }
    // The radius is recorded but doesn't limit the result: the whole spiral's length comes back
    // for any radius.
    int32_t GetSpiralCount(int32_t nRadius) override {
        m_spiralRadii.push_back(nRadius);
        return static_cast<int32_t>(m_spiral.size());
    }
    // at() throws on an index outside the spiral, and a negative one becomes huge in the cast, so
    // an overrun fails the test instead of reading stray memory.
    void GetSpiralOffset(int32_t nIndex, int32_t* pDX, int32_t* pDY) override {
        *pDX = m_spiral.at(static_cast<size_t>(nIndex)).first;
        *pDY = m_spiral.at(static_cast<size_t>(nIndex)).second;
    }
    int32_t GetPlayerHousingCapacity() override { return m_nHousingCapacity; }
    int32_t GetPlayerStatCounter() override { return m_nPlayerCounter; }

    int32_t m_nFarmCellQueries = 0;
    std::vector<int32_t> m_spiralRadii;

private:
    // Shared look-up for the keyed maps; a missing key gives 0 and adds no entry.
    static int32_t Get(const std::map<Keyed, int32_t>& values, int32_t nKey, int32_t nX, int32_t nY) {
        const auto it = values.find({nKey, nX, nY});
        return it == values.end() ? 0 : it->second;
    }
};

// A task that only carries its keys, for the evaluator's look-ups.
class CKeyedTask : public CEcoTask {
public:
    // The keys are assigned in the body because m_keys belongs to the base class and can't be set
    // in this initialiser list.
    CKeyedTask(int32_t nKind, const SEcoTaskKeys& keys) : CEcoTask(nKind) { m_keys = keys; }
    bool Execute() override { return false; }
    void OnExecuted() override {}
    bool Validate() override { return true; }
    bool CanResume() override { return true; }
};
