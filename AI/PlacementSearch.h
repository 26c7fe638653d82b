#pragma once
// The economy manager's placement searches, one per building type: a
// search collects the sector's blocks that suit the type, samples their
// cells with the building manager's placement test a few at a time and
// files every block that yielded positions into the type's candidate tree.
// Each call does bounded work; the search changes nothing of the world.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "AI/PlacementTree.h"
#include "AI/SectorBlockWalker.h"
#include "libs/economyplanner/include/Tradewit/EcoTypes.h"

class IAIEcoManager;
class IPlacementWorld;

class CPlacementSearch
{
public:
    static constexpr int32_t TYPE_COUNT = 80;
    enum : int32_t { SEARCH_DONE = 0, SEARCH_FAILED = 1, SEARCH_RUNNING = 2 };

    // Work done so far, for the benchmarks and the manager's counters.
    struct SCounters
    {
        int64_t nPlacementTests = 0;
        int64_t nBlockTests = 0;
    };

    CPlacementSearch(IAIEcoManager& manager, IPlacementWorld& world);
    ~CPlacementSearch();

    int32_t Update(int32_t nType);
    int32_t Seed(int32_t nType, int32_t nBlockX, int32_t nBlockY);
    bool Reset(int32_t nType);
    bool RemoveCandidate(int32_t nType, const SPlacementCandidate* pRecord);
    bool FindNearBuildings(SPlacementCandidate* pOut, int32_t nLevel, int32_t nType, int32_t nBuilding1,
                           int32_t nBuilding2, int32_t nBuilding3);
    int32_t GetCandidatesAround(int32_t nType, const SPlacementCandidate* pCentre, SPlacementCandidateList* pOut,
                                int32_t nRadius);
    int32_t GetCandidates(int32_t nLevel, int32_t nType, SPlacementCandidateList* pOut);
    int32_t Convert(int32_t nType, int32_t nLevel, const SPlacementCandidate* pRecord, SPlacementCandidateList* pOut);

    const CPlacementTree* GetTree(int32_t nType) const;
    const SCounters& GetCounters() const { return m_counters; }
    // Blocks of the type's candidate list, packed x + y * 256.
    const std::vector<uint16_t>& GetCandidateBlocks(int32_t nType) const { return m_states[Index(nType)].blocks; }

private:
    struct SState
    {
        std::unique_ptr<CPlacementTree> pTree;
        bool bActive = false;
        bool bListComplete = false;
        bool bSamplingStarted = false;
        bool bSampled = false;
        bool bWalkerStarted = false;
        SSectorBlockWalker walker;
        std::vector<uint16_t> blocks;
        std::vector<SEcoRatedPosition> samples;
        std::array<uint8_t, 512> aConsidered{};
        int32_t nCurrent = 0;
        int32_t nCellsPerPass = 0;
        int32_t nPasses = 0;
        int32_t nPass = 0;
        int32_t nBlocksWithCandidates = 0;
        int32_t nBlocksSampled = 0;
    };

    static int32_t Index(int32_t nType) { return nType >= 0 && nType < TYPE_COUNT ? nType : 0; }
    int32_t Step(int32_t nType, SState& state);
    int32_t Collect(int32_t nType, SState& state);
    int32_t Sample(int32_t nType, SState& state);
    void StartSampling(int32_t nType, SState& state, int32_t nBlockX, int32_t nBlockY);
    void SamplePass(int32_t nType, SState& state, int32_t nBlockX, int32_t nBlockY);
    bool Suits(int32_t nType, int32_t nBlockX, int32_t nBlockY);
    bool HoldsSector(int32_t nBlockX, int32_t nBlockY);
    bool IsFisherShore(int32_t nBlockX, int32_t nBlockY);
    int32_t TerrainIndex(int32_t nType);
    static bool IsMarked(const SState& state, int32_t nX, int32_t nY);
    static void Mark(SState& state, int32_t nX, int32_t nY);
    static void Append(SPlacementCandidateList* pOut, const SPlacementCandidate& record, int32_t nLevel);

    IAIEcoManager& m_manager;
    IPlacementWorld& m_world;
    std::array<SState, TYPE_COUNT> m_states;
    SCounters m_counters;
};
