#pragma once
// The one way a world is built and torn down: the game object's create and
// destroy, in the orders of its lists, runnable any number of times in one
// process. Every program, test, fuzz target and benchmark that needs a
// world goes through it.
//
//   Create (game start):
//     job-list table, map-object manager (its six placeholder settlers on
//     ids 1..6) - static data of settlers, buildings, objects, vehicles -
//     game script manager - computer players' init - logic object (future
//     events, effects) - group manager reset - input processor reset (empty
//     selection; selection box and screen positions installed) - logic ring
//     buffer - player set-up (player tables reset) - statistics, trader and
//     magic reset - then the world map (BuildNewWorld below: layers and
//     tiling from the map's chunks, a fresh entity grid) - then computer
//     players activated, local slot, map script started, animals placed.
//   Destroy (game end):
//     fog of war done - graphics object-layer access cleared - computer
//     players done - script manager, job-list table, map-object manager
//     deleted - animal lists freed - logic object deleted (it resets animal
//     counters, decorations, piles, buildings, settler and vehicle counters,
//     the economy sectors, the statistics) - logic ring buffer deleted -
//     player manager reset - tiling done - world layers freed.
//
// The steps are rows of the tables in GameWorldSteps.cpp (create, after the
// map, destroy, and the logic object's resets within destroy); a step whose
// subsystem is not built yet is a named row without an action. A subsystem
// declares its steps in its own folder (the piles' "piles" of the logic
// resets in WorldObjects/Pile/PileWorldRows.h) and GameWorldSteps.cpp lists
// them at their place in the order. Nothing else sets up or tears down the
// world.
// Services of the program-lifetime managers (tiling, fog of war, economy
// sectors, walker loader, the buildings with the building data) are
// installed by Create into one ordered list of scoped installations, which
// Destroy empties newest first;
// the managers themselves (g_Tiling, g_Fogging, g_ESMgr, g_WorldManager ...)
// live for the program and are only reset.

#include "BaseLib/GameWorldStep.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class CGameInfoRecord;

// The installation's data that a world reads when it is created. A game
// reads everything; a test that brings its own tables (or needs none) says
// which it leaves out, so that it runs without the installation.
enum EWorldData : uint32_t
{
    WORLD_DATA_NONE = 0,
    // GameData\JobInfo.xml, jobSoundList.xml and settlerValues.xml; with
    // them the world has its settler manager and places the map's settlers.
    WORLD_DATA_SETTLERS = 1,
    // GameData\ObjectInfo.xml; with it the world build places the map's
    // decorations.
    WORLD_DATA_OBJECTS = 2,
    // GameData\BuildingInfo.xml and BuildingTrigger.xml; with them the world
    // has the buildings' services and places the map's buildings.
    WORLD_DATA_BUILDINGS = 8,
    WORLD_DATA_ALL = WORLD_DATA_SETTLERS | WORLD_DATA_OBJECTS | WORLD_DATA_BUILDINGS,
    // Config\Animals.cfg; with it the world built from a map is populated
    // with its animals. Only a game asks for it: the animals draw on the
    // game's random numbers, which a test world keeps for itself.
    WORLD_DATA_ANIMALS = 4,
    WORLD_DATA_GAME = WORLD_DATA_ALL | WORLD_DATA_ANIMALS,
};

// The world's map for Create: none (an entity-only world), the chunks of a
// map file, or blank layers of a size that the caller paints and then
// builds the tiling over (test maps). The building records (20 bytes
// each), the settler records (6 bytes each) and the pile records of a map
// are optional.
struct SWorldMap
{
    enum class EKind { NONE, CHUNKS, BLANK };
    EKind m_eKind = EKind::NONE;
    int m_iSize = 0;
    const uint8_t* m_pLandscape = nullptr;
    size_t m_uLandscapeBytes = 0;
    const uint8_t* m_pObjects = nullptr;
    size_t m_uObjectBytes = 0;
    const uint8_t* m_pBuildings = nullptr;
    size_t m_uBuildingBytes = 0;
    uint32_t m_uBuildingCount = 0;
    const uint8_t* m_pSettlers = nullptr;
    size_t m_uSettlerBytes = 0;
    uint32_t m_uSettlerCount = 0;
    const uint8_t* m_pPiles = nullptr;
    size_t m_uPileBytes = 0;
    uint32_t m_uPileCount = 0;
    uint32_t m_uData = WORLD_DATA_ALL;

    static SWorldMap FromChunks(int size, const uint8_t* landscape, size_t landscapeBytes, const uint8_t* objects,
                                size_t objectBytes)
    {
        SWorldMap map;
        map.m_eKind = EKind::CHUNKS;
        map.m_iSize = size;
        map.m_pLandscape = landscape;
        map.m_uLandscapeBytes = landscapeBytes;
        map.m_pObjects = objects;
        map.m_uObjectBytes = objectBytes;
        return map;
    }
    static SWorldMap Blank(int size)
    {
        SWorldMap map;
        map.m_eKind = EKind::BLANK;
        map.m_iSize = size;
        return map;
    }
    // No map, and of the installation's data only what `data` names.
    static SWorldMap Data(uint32_t data)
    {
        SWorldMap map;
        map.m_uData = data;
        return map;
    }
    SWorldMap WithData(uint32_t data) const
    {
        SWorldMap map = *this;
        map.m_uData = data;
        return map;
    }
    SWorldMap WithBuildings(const uint8_t* records, size_t bytes, uint32_t count) const
    {
        SWorldMap map = *this;
        map.m_pBuildings = records;
        map.m_uBuildingBytes = bytes;
        map.m_uBuildingCount = count;
        return map;
    }
    SWorldMap WithSettlers(const uint8_t* records, size_t bytes, uint32_t count) const
    {
        SWorldMap map = *this;
        map.m_pSettlers = records;
        map.m_uSettlerBytes = bytes;
        map.m_uSettlerCount = count;
        return map;
    }
    SWorldMap WithPiles(const uint8_t* records, size_t bytes, uint32_t count) const
    {
        SWorldMap map = *this;
        map.m_pPiles = records;
        map.m_uPileBytes = bytes;
        map.m_uPileCount = count;
        return map;
    }
};

class CGameWorld
{
public:
    // Builds a world; an existing one is destroyed first. The clock record
    // belongs to the running-game state; without one the world keeps its
    // own fresh record for as long as it exists. A map that fails its
    // checks throws CKZInvalidMapException with the world's objects in
    // place (Destroy frees them).
    static void Create(const SWorldMap& map = {}, CGameInfoRecord* clock = nullptr);
    // Frees whatever exists, in the destroy order; nothing happens without
    // a world.
    static void Destroy();
    // A fresh world in place of the current one, with the same clock record
    // and data and no map.
    static void Reset();
    static bool Exists();
    // What the current world read of the installation's data (Create's
    // m_uData); WORLD_DATA_NONE without a world.
    static uint32_t GetData();

    // The installation folder: the one that holds game.lib and the Map
    // folder (the build puts it in build/<config>/game, the tests know it as
    // KS_GAME_DIR). A Create that reads data mounts its game.lib once and
    // reads GameData\... through it (a loose file under the working folder
    // comes first, as for every game file); a folder without a readable
    // game.lib throws CVHFileException naming it. Default ".".
    static void SetGameFolder(const std::string& folder);
    static const std::string& GetGameFolder();

    // The world map of a running world (the new-game build): the previous
    // map is freed, the layers and the tiling are built (with the map's
    // decorations when the world read the object data), the entity grid
    // starts empty; then the map's buildings (when the world read the
    // building data), its settlers (when the world has its settler manager)
    // and its piles. Only the map part of `map` is used.
    static void BuildNewWorld(const SWorldMap& map);
    // The map part of Destroy (fog of war, tiling, layers), so that a world
    // can take another map.
    static void FreeWorldMap();
    // The map's animals, for the players of the game; nothing without a map
    // or without the animal data (m_uData).
    static void PopulateAnimals();

    // Runs the built steps of a table in order.
    static void RunSteps(std::span<const SGameWorldStep> steps);

    static std::span<const SGameWorldStep> GetCreateSteps();
    static std::span<const SGameWorldStep> GetAfterMapSteps();
    static std::span<const SGameWorldStep> GetDestroySteps();
    // The part of the destroy step "logic object deleted" that resets the
    // program-lifetime managers of the game.
    static std::span<const SGameWorldStep> GetLogicResetSteps();
};
