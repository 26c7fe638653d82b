#pragma once
// Chunk 138 of our saved games, written after the general information: the
// state that the chunks of the saved-game layout leave out but a game that
// goes on bit for bit after a load needs: the last tick run, the game
// random state, the periodic update's position, every walker's routes as
// they stand in memory, the soldiers' fighting state (target, pacing,
// the swing under way), the fighting vehicles' state (the war ships'; the
// war machines' with the carts' last order ticks), the thieves' next
// disguise checks, the player commands waiting for their ticks, the
// computer players' part (with a version of its own: the commands waiting
// in their outbox), the tiling as it stands (its tile,
// link and sector ids come from the game's history, which a build from the
// layers cannot know), and the role kinds that this build keeps in a
// stand-in role's form (so that a later build whose real role reads the
// same class knows to set such a role up as a finished building does), the
// map script's halt and the victory check's off flag. A
// file without the chunk loads as before.

#include <cstdint>
#include <vector>

#include "BaseLib/IKZChunkObject.h"
#include "logic/ILogicCommandPort.h"

namespace KZ { class CMapFile; }

class CGameChunkContinuation : public IKZChunkObject
{
public:
    static constexpr uint16_t CHUNK_ID = 138;
    static constexpr uint32_t VERSION = 8;
    static constexpr uint32_t OLDEST_VERSION = 1;
    static constexpr uint32_t BEGIN_TAG = 0x4B534331;
    static constexpr uint32_t WALKERS_TAG = 0x4B534332;
    static constexpr uint32_t ROLES_TAG = 0x4B534333;
    static constexpr uint32_t END_TAG = 0x4B534334;
    static constexpr uint32_t WARRIORS_TAG = 0x4B534335;  // version 2
    static constexpr uint32_t THIEVES_TAG = 0x4B534336;   // version 2
    static constexpr uint32_t TILING_TAG = 0x4B534337;    // version 3
    static constexpr uint32_t RESOURCE_MAP_TAG = 0x4B534338;  // version 4
    static constexpr uint32_t VEHICLE_WARRIORS_TAG = 0x4B534339;  // version 5
    static constexpr uint32_t VEHICLES_TAG = 0x4B53433A;          // version 5
    static constexpr uint32_t STAND_IN_KINDS_TAG = 0x4B53433B;    // version 5
    static constexpr uint32_t WAITING_COMMANDS_TAG = 0x4B53433C;  // version 6
    // 50 ticks of 8 players' commands, 15 a tick each, at the most.
    static constexpr uint32_t MAX_WAITING_COMMANDS = 50 * 8 * 15;
    static constexpr uint32_t COMPUTER_PLAYERS_TAG = 0x4B53433D;  // version 7
    // The computer players' part has a version of its own: 1 holds the
    // commands waiting in their outbox.
    static constexpr uint32_t COMPUTER_PLAYERS_PART_VERSION = 1;
    static constexpr uint32_t MAX_COMPUTER_PLAYER_BYTES = 1u << 20;
    // The map script's part (version 8), with a version of its own: the
    // halt (flag, tick, reason) and the victory check's off flag.
    static constexpr uint32_t SCRIPT_TAG = 0x4B53433E;
    static constexpr uint32_t SCRIPT_PART_VERSION = 1;
    // The building role kinds of a saving build older than version 5: it
    // kept every finished building's role in the stand-in form.
    static constexpr uint32_t ALL_FINISHED_KINDS = 0x1FFFFE;
    // Three scan words and 66 rows of 64 blocks of 41 bytes at the most.
    static constexpr uint32_t MAX_RESOURCE_MAP_BYTES = 6 + 66 * 64 * 41;
    static constexpr uint32_t MAX_TILING_BYTES = 64u << 20;

    struct SStandInRole
    {
        uint16_t m_wEntity = 0;
        uint8_t m_byEntityKind = 0;  // EntityKind::SETTLER or BUILDING
        uint8_t m_byRoleKind = 0;
    };

    // Where the clock and the periodic update stood.
    struct SClock
    {
        uint32_t m_uTick = 0;
        uint32_t m_uRandomState = 0;
        int32_t m_iCursorX = 0;
        int32_t m_iCursorY = 0;
        // The computer players' resource map, applied once the game exists.
        std::vector<uint8_t> m_ResourceMap;
        // Their part: the commands waiting in their outbox (checked when
        // read), given to them once the game exists. Empty for a file
        // without it: nothing waits.
        std::vector<uint8_t> m_ComputerPlayers;
    };

    // Saving takes the state of the running world. Loading puts the walkers'
    // routes and the statistics rings back into the world just loaded from
    // the other chunks and keeps the clock for the game's creation to put in
    // place once nothing draws on the random generator any more.
    void Save(IKZChunk& chunk) override;
    void Load(IKZChunk& chunk) override;

    // The tiling's part of the chunk, read before the world's layers so that
    // the tiling built from them takes the saved numbering (a file without
    // it leaves nothing pending). Damage throws the invalid-map exception.
    static void ReadTilingAhead(KZ::CMapFile& file);
    // The building role kinds (bit k for kind k) that the saving build kept
    // in the stand-in form, read before the buildings: the list before the
    // tiling's part, all finished kinds for a chunk older than the list,
    // none without the chunk. Damage throws the invalid-map exception.
    static uint32_t ReadStandInKindsAhead(KZ::CMapFile& file);
    // The settlers whose role streams the saving build kept in a stand-in's
    // form, read before the world so that the settlers' loader knows them;
    // none for a file without the chunk (damage is the chunk's own load's
    // to refuse).
    static std::vector<uint16_t> ReadStandInSettlersAhead(KZ::CMapFile& file);

    // The saved tick of the file's general information, which the chunk's
    // tick must equal; set before Load.
    void SetSavedTick(uint32_t tick) { m_uSavedTick = tick; }
    const SClock& GetClock() const { return m_Clock; }
    const std::vector<SStandInRole>& GetStandInRoles() const { return m_StandInRoles; }

private:
    static std::vector<SStandInRole> FindStandInRoles();
    static void SaveWarriors(IKZChunk& chunk);
    static void LoadWarriors(IKZChunk& chunk);
    static void SaveThieves(IKZChunk& chunk);
    // The commands that wait for their ticks (version 6).
    static void SaveWaitingCommands(IKZChunk& chunk);
    static std::vector<ILogicCommandPort::SWaitingCommand> LoadWaitingCommands(IKZChunk& chunk);
    // The fighting state of the vehicles that fight (war ships), which
    // their saved form restarts.
    static void SaveVehicleWarriors(IKZChunk& chunk);
    static void LoadVehicleWarriors(IKZChunk& chunk);
    static void LoadThieves(IKZChunk& chunk);
    // The war machines' fighting state and the carts' last order ticks.
    static void SaveVehicles(IKZChunk& chunk);
    static void LoadVehicles(IKZChunk& chunk);

    uint32_t m_uSavedTick = 0;
    SClock m_Clock;
    std::vector<SStandInRole> m_StandInRoles;
};
