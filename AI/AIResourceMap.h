#pragma once
// The computer players' resource map: the map condensed into 64 by 64
// blocks of 16 by 16 cells, each with the amounts of every resource kind in
// the block and around it, the counts of its unblocked cells by terrain
// class and the ground kinds it holds. Built whole once per game, kept
// current by a small scan step each tick and patched in place by resource
// and ground changes. The world's objects read it through IAIResourceMap.
// A scan step skips the parts of a block's refresh that would write what is
// already there: own amounts whose cells nobody wrote since they were
// counted, area amounts none of whose inputs changed since they were summed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "WorldCore/IAIResourceMap.h"

class IConfigManager;

class CAIResourceMap final : public IAIResourceMap
{
public:
    static constexpr int BLOCK_SIDE = 64;
    static constexpr int RESOURCE_KINDS = 8;
    static constexpr int TERRAIN_CLASSES = 7;
    static constexpr int SCAN_TICKS = 48;  // ticks of one full scan pass

    // Ground flags of a block.
    static constexpr uint8_t GROUND_NOT_WATER = 0x01;
    static constexpr uint8_t GROUND_WATER = 0x02;
    static constexpr uint8_t GROUND_KIND_6 = 0x04;
    static constexpr uint8_t GROUND_KIND_4 = 0x08;
    static constexpr uint8_t GROUND_KIND_5 = 0x10;
    static constexpr uint8_t GROUND_KIND_7 = 0x20;
    static constexpr uint8_t GROUND_KIND_8 = 0x40;

    struct SBlock
    {
        std::array<uint16_t, RESOURCE_KINDS> m_awOwnAmount{};
        std::array<uint16_t, RESOURCE_KINDS> m_awAreaAmount{};
        std::array<uint8_t, TERRAIN_CLASSES> m_abyTerrainCount{};
        uint8_t m_byGroundFlags = 0;
        uint8_t m_byAreaGroundFlags = 0;
    };

    CAIResourceMap() = default;
    CAIResourceMap(const CAIResourceMap&) = delete;
    CAIResourceMap& operator=(const CAIResourceMap&) = delete;

    // The tree-density bounds of the block tests 1 to 4: PLAIN_TREES,
    // LIGHT_TREES and DEEP_TREES of section ANIMAL_DATA, with the map's own
    // defaults 1, 6 and 15 (the animal manager reads the same keys with
    // defaults of its own).
    void ReadTreeThresholds(IConfigManager& config);
    void SetTreeThresholds(int plainTrees, int lightTrees, int deepTrees);
    int GetPlainTrees() const { return m_iPlainTrees; }
    int GetLightTrees() const { return m_iLightTrees; }
    int GetDeepTrees() const { return m_iDeepTrees; }
    // Builds the whole map from the world's layers. A map that is not square, larger than 1024
    // cells or not a multiple of 16 is reported and leaves the map all zero
    // and not running.
    void CInit();
    // The counts of every block and the scan's position, for a saved game
    // to go on as the game that never stopped; a load applies them over a
    // map just built of the loaded world (same size), and every block is
    // counted and summed again at its next visit, as the plain scan does.
    void StoreState(std::vector<uint8_t>& bytes) const;
    bool LoadState(std::span<const uint8_t> bytes);
    // Whether the bytes are a stored state of the map on a square map of
    // that width: its block count, its scan position inside, its size.
    static bool FitsState(std::span<const uint8_t> bytes, int mapWidth);
    // The computer players are done: no more scan steps; the data stays.
    void Release();
    // One tick's share of the scan.
    void ScanStep();
    // The plain scan recomputes every block it visits; it gives the same
    // records as the skipping one and is kept as its reference.
    void SetPlainScan(bool plain) { m_bPlainScan = plain; }
    bool IsPlainScan() const { return m_bPlainScan; }
    // A cell's resource byte changed from oldValue to newValue.
    void OnResourceChange(int x, int y, uint8_t oldValue, uint8_t newValue);
    // A cell's ground or darkness changed.
    void OnGroundChange(int x, int y);

    SAIResourceMapBlock GetBlock(int bx, int by) const override;
    bool TestBlock(int kind, int bx, int by) const override;

    // The record of block (bx, by), by in -1..64 (rows -1 and 64 are zero).
    const SBlock& GetRecord(int bx, int by) const { return m_aBlocks[size_t(by + 1)][size_t(bx)]; }
    bool IsRunning() const { return m_bRunning; }
    int GetBlocksPerSide() const { return m_iBlocksPerSide; }
    int GetBlocksPerStep() const { return m_iBlocksPerStep; }
    int GetScanColumn() const { return m_iScanColumn; }
    int GetScanRow() const { return m_iScanRow; }

    // Terrain class of an unblocked cell (0..6, 7 for none of them) and the
    // cell's steepness, read from the world's layers.
    static int TerrainClassOf(int cell);
    static int SteepnessOf(int x, int y);

private:
    SBlock& Record(int bx, int by) { return m_aBlocks[size_t(by + 1)][size_t(bx)]; }
    static bool IsBlockInside(int bx, int by) { return bx >= 0 && bx < BLOCK_SIDE && by >= 0 && by < BLOCK_SIDE; }
    void ComputeOwnAmounts(int bx, int by);
    void ComputeGroundFlags(int bx, int by);
    void ComputeTerrainCounts(int bx, int by);
    void ComputeArea(int bx, int by);
    void RefreshBlock(int bx, int by);
    // The area amounts of the neighbourhood of (bx, by) read its own
    // amounts and ground flags, which changed.
    void MarkAreasStale(int bx, int by);
    static size_t Slot(int bx, int by) { return size_t(by * BLOCK_SIDE + bx); }
    bool HasFlowerObject(int bx, int by) const;

    std::array<std::array<SBlock, BLOCK_SIDE>, BLOCK_SIDE + 2> m_aBlocks{};
    // Per block: the world's count of resource writes when its own amounts
    // were last counted from the cells, whether an event patched them since,
    // and whether its area amounts may differ from a fresh sum.
    std::array<uint32_t, BLOCK_SIDE * BLOCK_SIDE> m_auCountedWrites{};
    std::array<bool, BLOCK_SIDE * BLOCK_SIDE> m_abOwnPatched{};
    std::array<bool, BLOCK_SIDE * BLOCK_SIDE> m_abAreaStale{};
    bool m_bPlainScan = false;
    int m_iBlocksPerSide = 0;
    int m_iBlocksPerStep = 0;
    int m_iScanColumn = 0;
    int m_iScanRow = 0;
    bool m_bRunning = false;
    int m_iPlainTrees = 1;
    int m_iLightTrees = 6;
    int m_iDeepTrees = 15;
};

// The computer players' map of the running game.
extern CAIResourceMap g_cAIResourceMap;
