// The animal manager: configuration, population limits, the tick, adding
// and removing animals and spawning them by block.

#include "WorldObjects/Animal/AnimalMgr.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/SymbolTables.h"
#include "BaseLib/TraceF.h"
#include "Pathing/Tiling.h"
#include "WorldObjects/Animal/AmbientAnimalSpawner.h"
#include "WorldObjects/Animal/LandAnimal.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/IAIResourceMap.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"

CAnimalMgr g_cAnimalMgr;

namespace
{
constexpr const char* DATA_SECTION = "ANIMAL_DATA";
constexpr const char* AMBIENT_SECTIONS[AmbientKind::COUNT] = {
    "EFFECT_BUTTERFLY1", "EFFECT_BUTTERFLY2", "EFFECT_BUTTERFLY3", "EFFECT_BIRD",
    "EFFECT_SEAGULL1",   "EFFECT_SEAGULL2",   "EFFECT_DUCKMA",     "EFFECT_DUCKFE",
};
constexpr int BLOCK_CELLS = 16;
constexpr int SPAWN_DARK_VALUE = 100;
constexpr int SPAWN_LAND_VALUE = 100;
constexpr uint8_t CELL_TAKEN_FLAGS = CellFlag::BLOCKED;

// The high four bits must be 7 and the low four not 0: 0x73 passes, 0x70 and 0x63 do not.
bool IsGrownTree(uint8_t resource) { return (resource >> 4) == 7 && (resource & 15) != 0; }

// Reads one type's section into the record; false when the section is missing.
bool ReadTypeSection(IConfigManager& config, const char* section, SAnimalInfo& info, int searchRadius)
{
    // A section without keys counts as missing, and the record is left as it was.
    if (config.GetKeyCount(section) == 0)
        return false;
    info.m_iRace = config.PeekInt(section, "RACE", -1);
    info.m_iLandType = config.PeekInt(section, "LAND_TYPE", 0);
    info.m_byHuntable = config.PeekInt(section, "HUNTABLE", 0) != 0;
    info.m_byRunaway = config.PeekInt(section, "RUNAWAY", 0) != 0;
    info.m_iSpeedDivider = config.PeekInt(section, "SPEED_DIVIDER", 0);
    const int sound = config.PeekInt(section, "SOUND", 0);
    // Both -1 and 0 end up as 0, the value at which CAnimal::UpdateAnimation plays nothing.
    info.m_iSound = sound == -1 ? 0 : sound;
    // Clamped before the cast, because 300 would otherwise wrap to 44 in the byte.
    // CAnimal::UpdateAnimation uses it as a percentage.
    info.m_bySoundInterval = uint8_t(std::clamp(config.PeekInt(section, "SOUND_INTERVAL", 100), 0, 100));
    info.m_iSearchRadius = searchRadius;
    return true;
}
}  // namespace

CAnimalMgr::CAnimalMgr()
    : m_pPool(std::make_unique<CBlockPool>(sizeof(CLandAnimal), BLOCKS_PER_CHUNK, false))
{
    ClearInfo();
}

CAnimalMgr::~CAnimalMgr() = default;

void* CAnimalMgr::AllocAnimal(size_t size)
{
    return m_pPool->Alloc(size);
}

void CAnimalMgr::FreeAnimal(void* block)
{
    if (block)
        m_pPool->Free(block);
}

// Advances the manager's own random state and returns its upper 16 bits, 0 to 65535. Spawning
// draws from GameRandomDraw instead, so the two must not be swapped.
uint32_t CAnimalMgr::Draw()
{
    m_uRandomState = RandomStep(m_uRandomState);
    return m_uRandomState >> 16;
}

void CAnimalMgr::ClearInfo()
{
    for (SAnimalInfo& info : m_aInfo)
        info = SAnimalInfo{};
    for (SAnimalInfo& info : m_aAmbientInfo)
        info = SAnimalInfo{};
    for (auto& list : m_aLandLists)
        list.clear();
    for (auto& list : m_aAmbientLandLists)
        list.clear();
}

// Turns the three tree thresholds into bounds for the type's land, so the thresholds must be read
// first. With 1, 4 and 8, few trees gives 1 to 3, light forest 3 to 7 and deep forest 8 to 255;
// other lands get 0 to 0.
void CAnimalMgr::SetTreeBounds(SAnimalInfo& info) const
{
    switch (info.m_iLandType)
    {
    case AnimalLand::FEW_TREES:
        info.m_iMinTrees = m_iPlainTrees;
        info.m_iMaxTrees = m_iLightTrees - 1;
        break;
    case AnimalLand::LIGHT_FOREST:
        info.m_iMinTrees = m_iLightTrees - 1;
        info.m_iMaxTrees = m_iDeepTrees - 1;
        break;
    case AnimalLand::DEEP_FOREST:
        info.m_iMinTrees = m_iDeepTrees;
        info.m_iMaxTrees = 255;
        break;
    default:
        info.m_iMinTrees = 0;
        info.m_iMaxTrees = 0;
        break;
    }
}

// Checks the raw text before it is loaded and sets problem when it returns false. Keys without a
// range are passed over, and a key that is absent is no error, since LoadAnimalData has defaults.
// A key written twice has both values checked.
bool CAnimalMgr::CheckAnimalData(const std::string& text, std::string& problem)
{
    // What the reader can use: a limit of living animals of at least one
    // and at most the entity ids, tree bounds of a cell's byte, fish of its
    // four bits, a share in percent; the others counts the limit formula
    // multiplies by 100 or by the blocks, which must not overflow.
    struct SRange
    {
        const char* m_pKey;
        long long m_iLowest;
        long long m_iHighest;
    };
    static constexpr SRange RANGES[] = {
        {"MAX_ANIMALS", 1, 65534},      {"MAX_MYSTIC", 0, 65534},      {"FISH_MIN", 0, 15},
        {"PLAIN_TREES", 0, 255},        {"LIGHT_TREES", 0, 255},       {"DEEP_TREES", 0, 255},
        {"LAND_POP", 0, 6553400},       {"AMOUNT_BUTTERFLY", 0, 65534}, {"AMOUNT_BIRDS", 0, 65534},
        {"AMOUNT_SEAGULL", 0, 65534},   {"AMOUNT_DUCK", 0, 65534},     {"SEARCH_RAD", 0, 255},
        {"HUNT_PERCENT", 0, 100},
    };
    const auto trim = [](const std::string& word) {
        const size_t first = word.find_first_not_of(" \t\r");
        const size_t last = word.find_last_not_of(" \t\r");
        return first == std::string::npos ? std::string() : word.substr(first, last - first + 1);
    };
    // The section's key lines as written, up to its closing brace.
    std::vector<std::pair<std::string, std::string>> keys;
    bool inSection = false, found = false;
    size_t at = 0;
    while (at < text.size())
    {
        // Without a final newline, find returns npos and the minimum gives the text's end, so the
        // last line is still read and the loop then stops.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = trim(text.substr(at, end - at));
        at = end + 1;
        if (!inSection)
        {
            // Both flags turn true together on the header line. The opening brace after it needs
            // no case of its own: it has no '=' and is skipped below.
            inSection = found = line == std::string("[") + DATA_SECTION + "]";
            continue;
        }
        if (line == "}" || (!line.empty() && line.front() == '['))
            break;
        const size_t assign = line.find('=');
        // A line containing '=' can't be empty, so front() is valid here. A leading ';' marks a
        // line to ignore.
        if (assign != std::string::npos && line.front() != ';')
            keys.emplace_back(trim(line.substr(0, assign)), trim(line.substr(assign + 1)));
    }
    if (!found || keys.empty())
    {
        problem = std::string("the section ") + DATA_SECTION + " is missing or empty";
        return false;
    }
    for (const auto& [key, value] : keys)
        for (const SRange& range : RANGES)
        {
            if (key != range.m_pKey)
                continue;
            // Twelve characters at most keep std::stoll within long long. Digits with an optional
            // leading minus pass, so "-5" is a number that then meets the range, while "", "-",
            // "+5" and "1.5" are refused outright.
            bool whole = !value.empty() && value.size() <= 12;
            for (size_t i = 0; whole && i < value.size(); ++i)
                whole = (value[i] >= '0' && value[i] <= '9') || (i == 0 && value[i] == '-' && value.size() > 1);
            const long long number = whole ? std::stoll(value) : 0;
            if (!whole || number < range.m_iLowest || number > range.m_iHighest)
            {
                problem = std::string(DATA_SECTION) + " " + key + " = " + value + " is no whole number from " +
                          std::to_string(range.m_iLowest) + " to " + std::to_string(range.m_iHighest);
                return false;
            }
        }
    return true;
}

void CAnimalMgr::LoadAnimalData(IConfigManager& config, uint32_t raceMask)
{
    // The land lists are appended to below, so a second load without this would enter each type
    // twice and double its entries in the spawn draw.
    ClearInfo();
    m_iMaxAnimals = config.PeekInt(DATA_SECTION, "MAX_ANIMALS", 1000);
    m_iMaxMystic = config.PeekInt(DATA_SECTION, "MAX_MYSTIC", 4);
    m_iFishMin = config.PeekInt(DATA_SECTION, "FISH_MIN", 2);
    m_iPlainTrees = config.PeekInt(DATA_SECTION, "PLAIN_TREES", 1);
    m_iLightTrees = config.PeekInt(DATA_SECTION, "LIGHT_TREES", 4);
    m_iDeepTrees = config.PeekInt(DATA_SECTION, "DEEP_TREES", 8);
    m_iLandPop = config.PeekInt(DATA_SECTION, "LAND_POP", 8);
    m_aiAmount[AMOUNT_BUTTERFLY] = config.PeekInt(DATA_SECTION, "AMOUNT_BUTTERFLY", 0);
    m_aiAmount[AMOUNT_BIRDS] = config.PeekInt(DATA_SECTION, "AMOUNT_BIRDS", 0);
    m_aiAmount[AMOUNT_SEAGULL] = config.PeekInt(DATA_SECTION, "AMOUNT_SEAGULL", 0);
    m_aiAmount[AMOUNT_DUCK] = config.PeekInt(DATA_SECTION, "AMOUNT_DUCK", 0);
    const int searchRadius = config.PeekInt(DATA_SECTION, "SEARCH_RAD", 10);
    m_iHuntPercent = config.PeekInt(DATA_SECTION, "HUNT_PERCENT", 50);
    // The amounts are meant for 256 blocks, a map of 256 by 256 cells, and are scaled to this one:
    // 40 butterflies on 64 blocks become 10. Init must set the block counts before loading.
    // Multiplying first keeps the fraction until the final division.
    const int blocks = m_iBlocksAcross * m_iBlocksDown;
    for (int kind = AMOUNT_BUTTERFLY; kind <= AMOUNT_SEAGULL; ++kind)
        m_aiAmount[kind] = m_aiAmount[kind] * blocks / 256;

    for (int type = 1; type < AnimalType::COUNT; ++type)
    {
        const char* section = g_aAnimalDefines[type].pszName;
        SAnimalInfo info;
        if (!ReadTypeSection(config, section, info, searchRadius))
        {
            TraceF("CAnimalMgr::LoadAnimalData : No config data for animal %s available", section);
            continue;
        }
        // A negative race means the type needs no particular player race. The test against 32
        // comes first, because shifting a 32-bit mask that far is undefined. A type skipped here
        // keeps its empty record and enters no land list, so the list draw can't pick it.
        if (info.m_iRace >= 0 && (info.m_iRace >= 32 || (raceMask >> info.m_iRace & 1) == 0))
            continue;
        // The land type indexes the list array below, so a value outside it must not get through.
        if (info.m_iLandType < 0 || info.m_iLandType >= AnimalLand::COUNT)
        {
            TraceF("CAnimalMgr::LoadAnimalData : LAND_TYPE %d of animal %s skipped", info.m_iLandType, section);
            continue;
        }
        SetTreeBounds(info);
        m_aInfo[type] = info;
        m_aLandLists[size_t(info.m_iLandType)].push_back(type);
    }
    for (int kind = 0; kind < AmbientKind::COUNT; ++kind)
    {
        SAnimalInfo info;
        if (!ReadTypeSection(config, AMBIENT_SECTIONS[kind], info, searchRadius))
        {
            TraceF("CAnimalMgr::LoadAnimalData : No config data for animal effect %s available", AMBIENT_SECTIONS[kind]);
            continue;
        }
        if (info.m_iLandType < 0 || info.m_iLandType >= AnimalLand::COUNT)
        {
            TraceF("CAnimalMgr::LoadAnimalData : LAND_TYPE %d of animal effect %s skipped", info.m_iLandType,
                   AMBIENT_SECTIONS[kind]);
            continue;
        }
        // Ambient kinds are filtered by neither race nor tree bounds; a valid land type is enough.
        m_aAmbientInfo[kind] = info;
        m_aAmbientLandLists[size_t(info.m_iLandType)].push_back(kind);
    }
}

void CAnimalMgr::Init(IConfigManager& config, uint32_t raceMask)
{
    // Block counts come first because LoadAnimalData scales the ambient amounts by them. Cells
    // beyond the last full block of 16 belong to no block: a width of 100 gives 6.
    m_iBlocksAcross = g_WorldManager.GetWidth() / BLOCK_CELLS;
    m_iBlocksDown = g_WorldManager.GetHeight() / BLOCK_CELLS;
    m_iUpdateCounter = 0;
    m_iTotal = 0;
    m_iNonHuntable = 0;
    m_iFishMin = 2;
    LoadAnimalData(config, raceMask);
    const int64_t cells = int64_t(g_WorldManager.GetWidth()) * g_WorldManager.GetHeight();
    const int64_t land = g_Tiling.GetLandCellCount();
    const int64_t percent = cells > 0 ? land * 100 / cells : 0;
    // LAND_POP counts hundredths of an animal per block, and percent is the share of land. 256
    // blocks, LAND_POP 400 and 50 percent land give 256 * 400 * 50 / 10000 = 512, which then caps
    // a MAX_ANIMALS of 1000. The product is taken in 64 bits, as it can exceed an int.
    const int64_t limit = int64_t(m_iBlocksAcross) * m_iBlocksDown * m_iLandPop * percent / 10000;
    m_iMaxAnimals = int(std::min<int64_t>(m_iMaxAnimals, limit));
    // With a limit of 512 and HUNT_PERCENT 75, at most 128 animals may be non-huntable.
    m_iMaxNonHuntable = m_iMaxAnimals * (100 - m_iHuntPercent) / 100;
    BuildAmbientLists();
    m_AmbientPool.Clear();
    m_AmbientScheduler.Clear();
    m_pSpawner = std::make_unique<CAmbientAnimalSpawner>(m_AmbientPool);
    // One is added to each amount, so a configured 0 still yields a maximum of 1.
    m_pSpawner->SetMaximum(CAmbientAnimalSpawner::BUTTERFLIES, m_aiAmount[AMOUNT_BUTTERFLY] + 1);
    m_pSpawner->SetMaximum(CAmbientAnimalSpawner::BIRDS, m_aiAmount[AMOUNT_BIRDS] + 1);
    m_pSpawner->SetMaximum(CAmbientAnimalSpawner::SEAGULLS, m_aiAmount[AMOUNT_SEAGULL] + 1);
    // Comes after loading, since it asks IsHuntable about each animal, and after the totals were
    // set to 0, since it adds to them.
    CountLoadedAnimals();
}

void CAnimalMgr::ResetCounters()
{
    m_iTotal = 0;
    m_iNonHuntable = 0;
    m_iUpdateCounter = 0;
    for (SAnimalInfo& info : m_aInfo)
        info.m_iLivingCount = 0;
}

// Player records are read from index 1. Races outside 0 to 31 have no bit in the mask and are left
// out; players of races 0 and 2 give 5.
uint32_t CAnimalMgr::GetPlayerRaceMask(int playerCount)
{
    uint32_t mask = 0;
    for (int player = 1; player <= std::min(playerCount, MAX_PLAYERS); ++player)
        if (g_aPlayerRecords[player].m_iRace >= 0 && g_aPlayerRecords[player].m_iRace < 32)
            mask |= 1u << g_aPlayerRecords[player].m_iRace;
    return mask;
}

void CAnimalMgr::CountLoadedAnimals()
{
    if (!g_pMapObjectMgr)
        return;
    for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
    {
        const IEntity* entity = g_pMapObjectMgr->GetEntity(id);
        // Animals already marked killed are left out, so they take no place under the population
        // limit.
        if (!entity || entity->GetKind() != EntityKind::ANIMAL || entity->HasStateFlags(EntityFlag::KILLED))
            continue;
        ++m_iTotal;
        if (!IsHuntable(entity->GetType()))
            ++m_iNonHuntable;
    }
}

void CAnimalMgr::FreeLists()
{
    // The spawner was built on the ambient pool, so it goes before the pool is emptied. The type
    // records in m_aInfo stay, because animals were handed pointers to them in AddAnimal.
    m_pSpawner.reset();
    m_AmbientPool.Clear();
    m_AmbientScheduler.Clear();
    for (auto& list : m_aLandLists)
        list.clear();
    for (auto& list : m_aAmbientLandLists)
        list.clear();
    m_FlowerCells.clear();
    m_FlowerBlocks.clear();
    m_BirdBlocks.clear();
    m_SeagullBlocks.clear();
    m_DuckBlocks.clear();
}

bool CAnimalMgr::IsHuntable(int animalType) const
{
    const SAnimalInfo* info = GetAnimalInfo(animalType);
    return info && info->m_byHuntable != 0;
}

// Type 0 and types that were not loaded yield an empty record rather than null; null means the
// number is out of range.
const SAnimalInfo* CAnimalMgr::GetAnimalInfo(int animalType) const
{
    if (animalType < 0 || animalType >= AnimalType::COUNT)
        return nullptr;
    return &m_aInfo[animalType];
}

const SAnimalInfo* CAnimalMgr::GetAmbientInfo(int kind) const
{
    if (kind < 0 || kind >= AmbientKind::COUNT)
        return nullptr;
    return &m_aAmbientInfo[kind];
}

bool CAnimalMgr::IsCellFree(int x, int y) const
{
    // The bounds test must precede GetCellIndex, since the lookups below use that index.
    if (!g_WorldManager.IsInside(x, y))
        return false;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    return !g_WorldManager.HasFlag(cell, CELL_TAKEN_FLAGS) && g_WorldManager.GetStaticObjectId(cell) == 0 &&
           g_WorldManager.GetMovingEntityId(cell) == 0;
}

// Returns the new id, or 0 when the type is invalid, the cell is taken or no entity id is left. It
// does not test the population limits; SpawnInBlock does that beforehand.
int CAnimalMgr::AddAnimal(int x, int y, int animalType)
{
    if (animalType < 1 || animalType >= AnimalType::COUNT || !g_pMapObjectMgr || !IsCellFree(x, y))
        return 0;
    const int id = g_pMapObjectMgr->GetFreeEntityId();
    if (!IsValidEntityId(id))
        return 0;
    auto* animal = new CLandAnimal(x, y, animalType, id);
    // The CAnimal constructor leaves the job list empty, so it is filled before Setup.
    animal->BuildJobList();
    SAnimalInfo& info = m_aInfo[animalType];
    // The animal gets the address of the manager's own record, so m_aInfo must not move while
    // animals live.
    animal->Setup(&info);
    ++m_iTotal;
    // The living count is kept just for non-huntable types with a race, the ones MAX_MYSTIC
    // limits. OnAnimalKilled applies the same conditions, and the two must change together.
    if (!info.m_byHuntable)
    {
        ++m_iNonHuntable;
        if (info.m_iRace >= 0)
            ++info.m_iLivingCount;
    }
    return id;
}

void CAnimalMgr::RemoveAnimal(int id)
{
    if (id == 0 || !g_pMapObjectMgr)
        return;
    const IEntity* entity = g_pMapObjectMgr->GetEntity(id);
    // An animal already killed is passed over, so it isn't killed twice. The counters are not
    // touched here; OnAnimalKilled lowers them.
    if (!entity || entity->GetKind() != EntityKind::ANIMAL || entity->IsKilled())
        return;
    g_pMapObjectMgr->KillEntity(id, 0);
}

void CAnimalMgr::OnAnimalKilled(int animalType)
{
    m_iTotal = std::max(m_iTotal - 1, 0);
    // IsHuntable also answers false for an invalid type, so the range is tested separately before
    // the type is used as an index. The total has gone down by then in either case.
    if (IsHuntable(animalType) || animalType < 0 || animalType >= AnimalType::COUNT)
        return;
    m_iNonHuntable = std::max(m_iNonHuntable - 1, 0);
    SAnimalInfo& info = m_aInfo[animalType];
    if (info.m_iRace >= 0 && info.m_iLivingCount > 0)
        --info.m_iLivingCount;
}

void CAnimalMgr::LogicUpdate()
{
    ++m_iUpdateCounter;
    if (m_iTotal < m_iMaxAnimals && m_iBlocksAcross > 0 && m_iBlocksDown > 0)
    {
        // The two draws stand in separate statements to fix their order, column first. Swapping
        // them, or adding a draw, would change each later result of the game's random sequence.
        const int bx = int(GameRandomDraw() % uint32_t(m_iBlocksAcross));
        const int by = int(GameRandomDraw() % uint32_t(m_iBlocksDown));
        SpawnInBlock(bx, by);
    }
    // The pool's clock advances before the hops run at the end, so a hop due at the new tick is
    // not held back until the next.
    m_AmbientPool.Tick();
    // Reset happens once the counter exceeds WATER_PERIOD, so water steps come WATER_PERIOD + 1
    // ticks apart. The 0 it leaves also satisfies the fish test below, so both run in that tick.
    if (m_iUpdateCounter > WATER_PERIOD)
    {
        m_iUpdateCounter = 0;
        WaterStep();
    }
    if (m_iUpdateCounter % FISH_PERIOD == 0)
        FishStep();
    RunAmbientSteps();
    RunDueHops();
}

// The first match wins: buildings outrank dark land, and dark land outranks trees. The tree
// thresholds are tried from the highest down, so with 1, 4 and 8 a block of 5 trees is light
// forest. 0 means the land value is too low and nothing spawns.
int CAnimalMgr::BlockLandClass(int bx, int by) const
{
    if (GetEntityGridCell(bx, by).m_awCount[GridList::BUILDINGS] != 0)
        return AnimalLand::NEAR_BUILDINGS;
    const SAIResourceMapBlock block = Service<IAIResourceMap>().GetBlock(bx, by);
    if (block.m_byDarkLandValue > SPAWN_DARK_VALUE)
        return AnimalLand::DARK;
    if (block.m_byLandValue <= SPAWN_LAND_VALUE)
        return 0;
    if (block.m_wTreeCount >= m_iDeepTrees)
        return AnimalLand::DEEP_FOREST;
    if (block.m_wTreeCount >= m_iLightTrees)
        return AnimalLand::LIGHT_FOREST;
    if (block.m_wTreeCount >= m_iPlainTrees)
        return AnimalLand::FEW_TREES;
    return AnimalLand::OPEN;
}

void CAnimalMgr::SpawnInBlock(int bx, int by)
{
    // Blocks outside the map (near the grid's edge columns) hold nothing.
    if (bx < 0 || by < 0 || bx >= m_iBlocksAcross || by >= m_iBlocksDown)
        return;
    // LAND_POP is in hundredths here too. At 250 a block with 2 animals passes (200) and may get a
    // third, while one with 3 (300) is full. At 8 just an empty block passes.
    if (100 * GetEntityGridCell(bx, by).m_awCount[GridList::ANIMALS] > m_iLandPop)
        return;
    const int land = BlockLandClass(bx, by);
    if (land <= 0)
        return;
    const std::vector<int>& list = m_aLandLists[size_t(land)];
    if (list.empty())
        return;
    int type = list[GameRandomDraw() % uint32_t(list.size())];
    // Remainders 0 to 4 of 10 turn about half of the rabbits into the second kind. The record is
    // fetched after this, so the limits below are tested on the final type.
    if (type == AnimalType::RABBIT && GameRandomDraw() % 10 < 5)
        type = AnimalType::RABBIT2;
    const SAnimalInfo& info = m_aInfo[type];
    // Huntable types skip these limits. A non-huntable one needs room under the shared limit and,
    // if it has a race, under MAX_MYSTIC for its own type.
    if (!info.m_byHuntable &&
        (m_iNonHuntable >= m_iMaxNonHuntable || (info.m_iRace >= 0 && info.m_iLivingCount >= m_iMaxMystic)))
        return;
    switch (land)
    {
    case AnimalLand::FEW_TREES:
    case AnimalLand::LIGHT_FOREST:
    case AnimalLand::DEEP_FOREST:
        PlaceInWoods(bx, by, type);
        break;
    case AnimalLand::DARK:
        PlaceOnDarkLand(bx, by, type);
        break;
    case AnimalLand::NEAR_BUILDINGS:
        PlaceNearBuildings(bx, by, type);
        break;
    default:
        break;
    }
}

// Looks for a grown tree from a random cell of the block, wrapping at the edges, and places the
// animal beside the first one found. Rows run from 2 and columns from 1, so the target one left
// and two up stays inside the block.
void CAnimalMgr::PlaceInWoods(int bx, int by, int animalType)
{
    int row = int(GameRandomDraw() & 15);
    int column = int(GameRandomDraw() & 15);
    row = std::max(row, 2);
    column = std::max(column, 1);
    // Fourteen rounds cover rows 2 to 15 once each: starting at 14 they go 14, 15, then 16 wraps
    // to 0 and is lifted to 2, and so on up to 13. The columns do the same in 15 rounds.
    for (int i = 0; i < 14; ++i, ++row)
    {
        if (row >= 16)
            row -= 16;
        row = std::max(row, 2);
        int c = column;
        for (int j = 0; j < 15; ++j, ++c)
        {
            if (c >= 16)
                c -= 16;
            c = std::max(c, 1);
            const int x = bx * BLOCK_CELLS + c, y = by * BLOCK_CELLS + row;
            if (!IsGrownTree(g_WorldManager.GetResource(g_WorldManager.GetCellIndex(x, y))))
                continue;
            if (IsCellFree(x - 1, y - 2))
                AddAnimal(x - 1, y - 2, animalType);
            // The search ends at the first grown tree even if the cell beside it was taken; that
            // tick then brings no animal.
            return;
        }
    }
}

void CAnimalMgr::PlaceOnDarkLand(int bx, int by, int animalType)
{
    // Scans row by row without a random draw, so the free dark cell nearest the top wins. The
    // block's outermost ring of cells is left out.
    for (int dy = 1; dy < 15; ++dy)
        for (int dx = 1; dx < 15; ++dx)
        {
            const int x = bx * BLOCK_CELLS + dx, y = by * BLOCK_CELLS + dy;
            if (g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::DARK_LAND) && IsCellFree(x, y))
            {
                AddAnimal(x, y, animalType);
                return;
            }
        }
}

void CAnimalMgr::PlaceNearBuildings(int bx, int by, int animalType)
{
    // The block itself counts among the nine, and blocks beyond the map's edge are skipped. At
    // least three must hold buildings.
    int withBuildings = 0;
    for (int ny = by - 1; ny <= by + 1; ++ny)
        for (int nx = bx - 1; nx <= bx + 1; ++nx)
            if (nx >= 0 && ny >= 0 && nx < m_iBlocksAcross && ny < m_iBlocksDown &&
                GetEntityGridCell(nx, ny).m_awCount[GridList::BUILDINGS] != 0)
                ++withBuildings;
    if (withBuildings < 3 || !g_pMapObjectMgr)
        return;
    const IEntity* first = g_pMapObjectMgr->GetEntity(GetEntityGridCell(bx, by).m_awHead[GridList::BUILDINGS]);
    if (!first)
        return;
    // The second building is the next in this block's list, or failing that the head of the first
    // neighbouring block, in direction order, that yields one.
    const IEntity* second = g_pMapObjectMgr->GetEntity(first->GetGridNext());
    for (int d = 0; !second && d < DIRECTION_COUNT; ++d)
    {
        const int nx = bx + g_acDirDx[d], ny = by + g_acDirDy[d];
        if (nx >= 0 && ny >= 0 && nx < m_iBlocksAcross && ny < m_iBlocksDown)
            second = g_pMapObjectMgr->GetEntity(GetEntityGridCell(nx, ny).m_awHead[GridList::BUILDINGS]);
    }
    if (!second)
        return;
    // The animal goes midway between the two buildings, rounded down: (10, 20) and (17, 24) give
    // (13, 22). If that cell is unsuitable, no other is tried.
    const int x = (first->GetX() + second->GetX()) / 2, y = (first->GetY() + second->GetY()) / 2;
    if (!IsCellFree(x, y))
        return;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    // The ground type's high four bits must be 1, so 0x10 to 0x1F pass, and dark land is refused
    // even then.
    if ((g_WorldManager.GetGroundType(cell) >> 4) != 1 || g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND))
        return;
    AddAnimal(x, y, animalType);
}
