#pragma once
// The fixed record of one building type of one people and the table of all
// of them, read once per program run from the building data and trigger
// files. Nothing changes a record after loading.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SBuilderPlace
{
    int8_t m_cX = 0;
    int8_t m_cY = 0;
    uint8_t m_byDir = 0;
};

struct SOffset8
{
    int8_t m_cX = 0;
    int8_t m_cY = 0;
};

struct SPilePlace
{
    int8_t m_cX = 0;
    int8_t m_cY = 0;
    uint8_t m_byGood = 0;
    uint8_t m_byType = 0;
    uint8_t m_byAppearance = 0;
    uint8_t m_byPatch = 0;
    int32_t m_iPixelX = 0;
    int32_t m_iPixelY = 0;
};

struct SSettlerPlace
{
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    uint8_t m_byDirection = 0;
    bool m_bTop = false;
};

struct SAnimPatch
{
    int32_t m_iJob = 0;
    uint8_t m_bySlot = 0;
    uint8_t m_byType = 0;  // 0 permanent, 1 timed, 2 event
    uint8_t m_byTicks = 0;
    int32_t m_iSound = 0;
    uint8_t m_bySoundRandom = 0;
    uint8_t m_bySoundFrame = 0;
};

using TBitRows = std::vector<uint32_t>;

struct SBuildingInfo
{
    static constexpr int MAX_BUILDERS = 10;
    static constexpr int MAX_PILES = 10;
    static constexpr int MAX_SETTLERS = 21;
    static constexpr int MAX_PATCHES = 10;
    static constexpr int SLOT_COUNT = 10;
    static constexpr uint8_t NO_TOP_SETTLER = 255;

    int8_t m_cHotSpotX = 0;
    int8_t m_cHotSpotY = 0;
    uint8_t m_byStone = 0;
    uint8_t m_byBoards = 0;
    uint8_t m_byGold = 0;
    uint8_t m_byLines = 0;
    uint8_t m_byWaterSide = 0;
    uint8_t m_byBuilderNumber = 0;
    std::array<SBuilderPlace, MAX_BUILDERS> m_aBuilderInfo{};
    SOffset8 m_Flag;
    SOffset8 m_Door;
    SOffset8 m_WorkingPos;
    int32_t m_iMiniFlagX = 0;
    int32_t m_iMiniFlagY = 0;
    int8_t m_cMinX = 0;
    int8_t m_cMaxX = 0;
    int8_t m_cMinY = 0;
    int8_t m_cMaxY = 0;
    uint8_t m_byFootprintRadius = 0;
    uint8_t m_byPileNumber = 0;
    std::array<SPilePlace, MAX_PILES> m_aPile{};
    uint8_t m_bySettlerNumber = 0;
    uint8_t m_byLowerSettlers = 0;
    uint8_t m_byTopSettlers = 0;
    uint8_t m_byFirstTopSettler = 0;
    std::array<SSettlerPlace, MAX_SETTLERS> m_aSettler{};
    uint8_t m_byPatchSettlerSlot = 0;
    uint8_t m_byKind = 0;
    uint8_t m_byInhabitant = 0;
    uint8_t m_byTool = 0;
    uint8_t m_byProductionDelay = 0;
    uint8_t m_bySearchType = 0;
    int32_t m_iInfluenceRadius = 0;
    int32_t m_iExplorerRadius = 0;
    int32_t m_iWorkingAreaRadius = 0;
    int32_t m_iDummyValue = 0;
    uint8_t m_byHitpoints = 0;
    uint8_t m_byArmor = 0;
    std::array<SAnimPatch, MAX_PATCHES> m_aPatches{};
    std::array<int32_t, SLOT_COUNT> m_aiTriggers{};
    std::vector<uint8_t> m_AnimLists;
    TBitRows m_BuildingPosLines;
    TBitRows m_DigPosLines;
    TBitRows m_BlockPosLines;
    TBitRows m_RepealingPosLines;
    TBitRows m_WaterPosLines;
    TBitRows m_WaterBlockPosLines;
    TBitRows m_WaterAndBlockPosLines;
    TBitRows m_WaterFreePosLines;

    bool HasFootprint() const;
    int GetFootprintCellCount() const;
};

struct SBuildingTrigger
{
    int32_t m_iPatchAnim = 0;
    uint8_t m_byPatchSlot = 0;
    uint8_t m_byType = 0;
    uint8_t m_byPatchDuration = 0;
    int32_t m_iPatchSound = 0;
    uint8_t m_byPatchSoundChance = 0;
    uint8_t m_byPatchSoundFrame = 0;
    int32_t m_iEffect = 0;
    int16_t m_sEffectX = 0;
    int16_t m_sEffectY = 0;
    uint8_t m_byEffectDuration = 0;
    uint8_t m_bySmoke = 0;
    int32_t m_iEffectSound = 0;
    uint8_t m_byEffectSoundChance = 0;
    uint8_t m_byEffectSoundFrame = 0;
};

// Calls f(dx, dy) for every set bit of the rows, relative to the position:
// bit n of row r is the cell (31 - n - hotX, r - hotY).
template <class F>
void ForEachRowCell(const TBitRows& rows, int hotX, int hotY, F&& f)
{
    for (size_t r = 0; r < rows.size(); ++r)
    {
        const uint32_t row = rows[r];
        for (int n = 31; n >= 0; --n)
        {
            if (row & (1u << n))
                f(31 - n - hotX, int(r) - hotY);
        }
    }
}

template <class F>
void ForEachCell(const SBuildingInfo& info, const TBitRows& rows, F&& f)
{
    ForEachRowCell(rows, info.m_cHotSpotX, info.m_cHotSpotY, f);
}

class BuildingInfoTable
{
public:
    static constexpr int TRIGGER_COUNT = 47;
    // Offsets of every cell a record names stay within this many cells of
    // the position, so that the 31 x 31 levelling window holds them.
    static constexpr int MAX_CELL_OFFSET = 14;
    static constexpr int MAX_LINES = 32;
    static constexpr const char* INFO_FILE = "GameData\\BuildingInfo.xml";
    static constexpr const char* TRIGGER_FILE = "GameData\\BuildingTrigger.xml";

    static BuildingInfoTable& Get();

    // With reload the table is cleared first; once loaded nothing more happens.
    void Load(bool reload);
    // Clears the table and reads the two documents from text (tests, tools).
    void LoadFromText(const std::string& infoXml, const std::string& triggerXml);
    void Clear();
    bool IsLoaded() const { return m_bLoaded; }

    const SBuildingInfo& GetInfo(int people, int type) const;
    const SBuildingTrigger& GetTrigger(int people, int trigger) const;
    // Names the reader skipped because no symbol table knew them.
    const std::vector<std::string>& GetUnknownNames() const { return m_UnknownNames; }

private:
    void ReadInfo(const char* text, size_t length);
    void ReadTriggers(const char* text, size_t length);

    std::vector<SBuildingInfo> m_Records = std::vector<SBuildingInfo>(4 * 80);
    std::vector<SBuildingTrigger> m_Triggers = std::vector<SBuildingTrigger>(4 * TRIGGER_COUNT);
    std::vector<std::string> m_UnknownNames;
    bool m_bLoaded = false;
};

// The building manager's set-up entry: loads the table once per run.
void LoadBuildingInfo();
