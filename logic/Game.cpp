#include "logic/Game.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Units/Building/InternationalTrader.h"
#include "WorldCore/ChunkHold.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "economy/ESMgr.h"
#include "logic/GameWorld.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/IGameScripts.h"
#include "logic/IGameView.h"
#include "logic/InputProcessor.h"
#include "logic/Logic.h"
#include "logic/Magic.h"
#include "WorldCore/MagicTable.h"
#include "logic/LogicRingBuffer.h"
#include "logic/MinimapCells.h"
#include "logic/MinimapSettings.h"
#include "logic/PlayerManager.h"
#include "logic/Statistic.h"
#include "logic/StatisticArchive.h"
#include "logic/TeamTable.h"
#include "logic/WorldChunkTable.h"
#include "libs/support/VHFileException.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint16_t INFO_CHUNK = 1;
constexpr uint16_t BUILDINGS_CHUNK = 8;
constexpr uint16_t SETTLERS_CHUNK = 7;
constexpr uint16_t SCRIPT_CHUNK = 16;
constexpr uint32_t MIN_SCRIPT_LENGTH = 4;
constexpr size_t BUILDING_RECORD = 20;
constexpr size_t SETTLER_RECORD = 6;
constexpr size_t RECORD_PLAYER = 5;

// The objects a game owns beside the world for as long as it exists.
struct SGameObjects
{
    std::unique_ptr<CLogic> m_pLogic;
    std::unique_ptr<CLogicRingBuffer> m_pRingBuffer;
    std::unique_ptr<CMinimapSettings> m_pMinimap;
    bool m_bCreated = false;  // Create has begun and Destroy has not run since
};

SGameObjects& Objects()
{
    static SGameObjects objects;
    return objects;
}

// The owner bytes of the map's object chunk name map players (slot + 1);
// the world knows the players created for them. Land of a slot that takes
// no part has no owner.
std::vector<uint8_t> MapOwnersToPlayers(const uint8_t* objects, size_t length)
{
    std::vector<uint8_t> mapped(objects, objects + length);
    for (size_t cell = 0; cell + 3 < mapped.size(); cell += 4)
    {
        const uint8_t owner = mapped[cell + 1];
        mapped[cell + 1] = owner >= 1 && owner <= 8 ? uint8_t(g_cPlayerManager.GetPlayerOfSlot(owner - 1)) : 0;
    }
    return mapped;
}

// The records of chunk 7 (settlers and vehicles, 6 bytes) or chunk 8
// (buildings, 20 bytes) with their player byte (the map player 1..8) turned
// into the player created for that slot. Objects of a slot that takes no
// part, or of no map player at all, are left out: they stay off the map.
// The record count comes from the file and is held to what the bytes hold.
struct SRemappedRecords
{
    std::vector<uint8_t> m_Bytes;
    uint32_t m_uCount = 0;
};

SRemappedRecords RemapRecordPlayers(const uint8_t* data, uint32_t length, uint32_t count, size_t recordSize,
                                    size_t playerOffset)
{
    SRemappedRecords out;
    if (!data)
        return out;
    const uint32_t records = std::min<uint32_t>(count, uint32_t(length / recordSize));
    for (uint32_t i = 0; i < records; ++i)
    {
        const uint8_t* record = data + size_t(i) * recordSize;
        const uint8_t mapPlayer = record[playerOffset];
        const int player = mapPlayer >= 1 && mapPlayer <= 8 ? g_cPlayerManager.GetPlayerOfSlot(mapPlayer - 1) : 0;
        if (player == 0)
            continue;
        out.m_Bytes.insert(out.m_Bytes.end(), record, record + recordSize);
        out.m_Bytes[out.m_Bytes.size() - recordSize + playerOffset] = uint8_t(player);
        ++out.m_uCount;
    }
    return out;
}

// A chunk's bytes for the steps that read it, or null when the map has none.
struct SOptionalChunk
{
    SOptionalChunk(KZ::CMapFile& file, uint16_t type) : m_File(file), m_uType(type)
    {
        m_pData = file.LoadChunk(type, 0, &m_uCount, &m_uLength);
    }
    ~SOptionalChunk()
    {
        if (m_pData)
            m_File.ReleaseChunk(m_uType, 0);
    }
    SOptionalChunk(const SOptionalChunk&) = delete;
    SOptionalChunk& operator=(const SOptionalChunk&) = delete;

    KZ::CMapFile& m_File;
    uint16_t m_uType;
    const uint8_t* m_pData = nullptr;
    uint32_t m_uCount = 0;
    uint32_t m_uLength = 0;
};
}  // namespace

bool CGame::Create()
{
    SGameObjects& o = Objects();
    o.m_bCreated = true;
    // The world's own life cycle first: its services, the job lists, the
    // map-object manager with its placeholders, the static data, the script
    // manager, the computer players' init, the future events and the
    // effects, the groups, the input's selection box, the player tables.
    // The map follows once the players exist.
    CGameWorld::Create(SWorldMap::Data(WORLD_DATA_GAME), g_pGameInfoRecord);
    o.m_pLogic = std::make_unique<CLogic>();
    g_pLogic = o.m_pLogic.get();
    GetInputProcessor().Reset();
    o.m_pRingBuffer = std::make_unique<CLogicRingBuffer>();
    g_pLogicRingBuffer = o.m_pRingBuffer.get();
    SetupPlayers();
    g_cStatistic.Reset();
    // A new game's graphs start empty, not where the last game's ended.
    g_cStatisticArchive.Reset();
    CInternationalTrader::Reset(g_cPlayerManager.GetPlayerCount());
    // The magic numbers hold for this game whatever its files do meanwhile;
    // a loaded game then overwrites every player's magic words it stored.
    CMagicTable::Freeze();
    GetMagic().ResetAllPlayersMagic();

    if (g_pGameType && g_pGameType->m_byLoadSavedGame)
    {
        if (!LoadGame(g_pGameType->m_SavedGameName))
            return false;
        // The resource map of the loaded world, as a new map's is built
        // (the continuation chunk then gives back its counts).
        Service<IComputerPlayerSteps>().ResetAfterMap();
    }
    else
    {
        const bool campaign = g_pGameInfoRecord && (g_pGameInfoRecord->IsCampaign() || g_pGameInfoRecord->IsTutorial());
        BuildNewWorld(g_pGameType ? g_pGameType->m_MapPath : std::string(), campaign);
        o.m_pLogic->CreateStartResources();
        g_ESMgr.InitPlayerBaseCapacity();
        g_ESMgr.OrderMinimumWorkers();
        g_cStatistic.InitStartValues();
    }

    ActivateComputerPlayers();
    const uint8_t slot = FindLocalPlayerSlot();
    if (g_pGameType && g_pGameType->m_byLocalSlot == CGameType::NO_LOCAL_SLOT)
        g_pGameType->m_byLocalSlot = slot;
    Service<IGameScripts>().StartScript();
    CGameWorld::PopulateAnimals();
    // This machine's minimap, once the players of the game (new or loaded)
    // and their teams are known; the view's minimap refresh keeps its dot
    // colours current every tick.
    o.m_pMinimap = std::make_unique<CMinimapSettings>();
    o.m_pMinimap->InitMinimapSettings();
    o.m_pMinimap->SetMinimapFilter(MinimapFlag::START);
    g_pMinimapSettings = o.m_pMinimap.get();
    CMinimapCells::Connect();
    ApplyContinuation();
    s_bExists = true;
    return true;
}

void CGame::BuildNewWorld(const std::string& mapPath, bool campaignOrTutorial)
{
    KZ::CMapFile file;
    file.Open(mapPath, KZ::CMapFile::OPEN_READ, true);
    file.LoadChunk(INFO_CHUNK, 0, nullptr, nullptr);
    file.ReleaseChunk(INFO_CHUNK, 0);
    {
        // The world's map build: layers and tiling, a fresh entity grid,
        // then the map's buildings and its settlers and vehicles, each with
        // the players created for the map players.
        const int size = g_pGameType ? g_pGameType->m_iMapSize : 0;
        CChunkHold landscape(file, WorldChunk::LANDSCAPE);
        CChunkHold objects(file, WorldChunk::OBJECTS);
        const std::vector<uint8_t> owned = MapOwnersToPlayers(objects.GetData(), objects.GetLength());
        SOptionalChunk buildingChunk(file, BUILDINGS_CHUNK);
        const SRemappedRecords buildings = RemapRecordPlayers(buildingChunk.m_pData, buildingChunk.m_uLength,
                                                              buildingChunk.m_uCount, BUILDING_RECORD, RECORD_PLAYER);
        SOptionalChunk settlerChunk(file, SETTLERS_CHUNK);
        const SRemappedRecords settlers = RemapRecordPlayers(settlerChunk.m_pData, settlerChunk.m_uLength,
                                                             settlerChunk.m_uCount, SETTLER_RECORD, RECORD_PLAYER);
        CGameWorld::BuildNewWorld(
            SWorldMap::FromChunks(size, landscape.GetData(), landscape.GetLength(), owned.data(), owned.size())
                .WithBuildings(buildingChunk.m_pData ? buildings.m_Bytes.data() : nullptr, buildings.m_Bytes.size(),
                               buildings.m_uCount)
                .WithSettlers(settlerChunk.m_pData ? settlers.m_Bytes.data() : nullptr, settlers.m_Bytes.size(),
                              settlers.m_uCount));
    }
    g_cPileMgr.LoadMapPiles(file);
    {
        SOptionalChunk script(file, SCRIPT_CHUNK);
        const bool hasScript = script.m_pData && script.m_uLength >= MIN_SCRIPT_LENGTH;
        Service<IGameScripts>().LoadMapScript(hasScript ? reinterpret_cast<const char*>(script.m_pData) : nullptr,
                                              hasScript ? script.m_uLength : 0, mapPath,
                                              campaignOrTutorial);
    }
    file.Close();
    Service<IComputerPlayerSteps>().ResetAfterMap();
}

void CGame::SetupPlayers()
{
    g_cPlayerManager.Reset();
    CGameType* type = g_pGameType;
    if (!type)
        return;
    int32_t teams[CGameType::SLOTS] = {};
    int32_t highest = -1;
    for (int slot = 0; slot < CGameType::SLOTS; ++slot)
    {
        if (type->m_abySlotNotInUse[slot])
            continue;
        g_cPlayerManager.CreatePlayer(type->m_aiPeople[slot], type->m_aiStartX[slot], type->m_aiStartY[slot],
                                      type->m_aiMapPlayer[slot], type->m_auSlotAddress[slot],
                                      type->GetPlayerDisplayName(slot), type->m_aiSlotKind[slot]);
        teams[slot] = type->m_aiSlotTeam[slot];
        if (teams[slot] != CGameType::NO_TEAM && teams[slot] > highest)
            highest = teams[slot];
    }
    g_cPlayerManager.CloseRegistration();

    // Close the gaps between the team numbers of the slots that take part;
    // a number freed by lowering is tested again, as the next numbers have
    // moved down onto it.
    const auto used = [&](int32_t team) {
        for (int slot = 0; slot < CGameType::SLOTS; ++slot)
            if (!type->m_abySlotNotInUse[slot] && teams[slot] == team)
                return true;
        return false;
    };
    for (int32_t i = 0; i <= highest;)
    {
        if (used(i))
        {
            ++i;
            continue;
        }
        for (int slot = 0; slot < CGameType::SLOTS; ++slot)
            if (!type->m_abySlotNotInUse[slot] && teams[slot] != CGameType::NO_TEAM && teams[slot] > i)
                --teams[slot];
        --highest;
    }

    ResetTeams();
    OpenTeamRegistration();
    for (int slot = 0; slot < CGameType::SLOTS; ++slot)
    {
        if (type->m_abySlotNotInUse[slot])
            continue;
        const int player = g_cPlayerManager.GetPlayerOfSlot(type->m_aiMapPlayer[slot]);
        AddPlayerToTeam(player, teams[slot] == CGameType::NO_TEAM ? STeamTable::OWN_TEAM : teams[slot] + 1);
    }
    CloseTeamRegistration();
}

void CGame::ActivateComputerPlayers()
{
    IComputerPlayerSteps& ai = Service<IComputerPlayerSteps>();
    const SComputerPlayers& choice = s_ComputerPlayers;
    for (int player = 1; player <= g_cPlayerManager.GetPlayerCount(); ++player)
    {
        const int kind = g_cPlayerManager.GetInfo(player).m_iKind;
        const bool computerKind = kind == 2 || kind == 3;
        const bool listed = player < 32 && (choice.m_uListed >> player & 1) != 0;
        if (!(choice.m_bBySetup && computerKind) && !listed)
            continue;
        const bool wasActive = ai.IsPlayerActive(player);
        ai.ActivatePlayer(player);
        if (wasActive)
            continue;
        const int level = listed && choice.m_iLevel != 0 ? choice.m_iLevel : kind == 2 ? 1 : 2;
        ai.SetAIPlayerLevel(player, level);
    }
}

bool CGame::Destroy()
{
    SGameObjects& o = Objects();
    if (!o.m_bCreated)
        return true;
    o.m_bCreated = false;
    // The world's tear-down: fog, the graphics' object access, the
    // computer players, the script manager, the job lists and the map
    // objects, the animal lists, the logic object's resets with the future
    // events and effects, the player tables, the tiling and the layers.
    CGameWorld::Destroy();
    g_pLogic = nullptr;
    o.m_pLogic.reset();
    g_pLogicRingBuffer = nullptr;
    o.m_pRingBuffer.reset();
    CMinimapCells::Disconnect();
    g_pMinimapSettings = nullptr;
    o.m_pMinimap.reset();
    g_cPlayerManager.Reset();
    g_cPlayerManager.Disable();
    ResetTeams();
    s_bExists = false;
    return true;
}
