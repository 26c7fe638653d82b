#pragma once
// What the world below the game object asks of the running game: the
// effects and sounds the buildings and settlers show, the computer players'
// events and levels, the statistics' settler counts, the battle music, the
// border decorations, the local player's records, the heads of the free unit
// lists, and the tick and players' people and colours the effects read. The
// game object answers it (logic/GameSession.h); its named null answers
// "nothing there", saying so once for each concern.

#include <cstdint>

#include "BaseLib/TraceOnce.h"

// The effects a building shows when it is crushed, destroyed or grows.
enum class EBuildingEffect
{
    CRUSH_SMALL,
    CRUSH_BIG,
    DESTROY_SMALL,
    DESTROY_BIG,
    MUSHROOMFARM_CRASH,
    MUSHROOMFARM_BUILD,
};

class IGameSession
{
public:
    virtual ~IGameSession() = default;

    // The buildings. Adds the effect with its sound; its duration in frames.
    virtual int AddEffect(EBuildingEffect effect, int x, int y) = 0;
    // The decoration object of the type placed and blocked on the cell.
    virtual void PlaceDecoration(int objectType, int x, int y) = 0;
    // The player's computer-player level, 0 for a human (and without
    // computer players).
    virtual int GetAIPlayerLevel(int player) = 0;
    // A player record of the buildings (701 occupied, 703 captured) that
    // stays on this machine: the interface hears of it, the network never.
    // A game without an interface hears nothing.
    virtual void NotifyPlayerRecord(int record, int player, int buildingId) = 0;
    // A Dark Tribe mushroom farm went down by the player's hand: the
    // player's game record counts it.
    virtual void CountMushroomFarmDestroyed(int player) = 0;

    // The computer players' events (IComputerPlayerSteps::OnEvent), from buildings,
    // settlers and the economy alike.
    virtual void OnAIEvent(int event, int player, int id, int value) = 0;
    // Presentation only: never changes the simulation.
    virtual void PlaySoundAtPosition(int sound, int x, int y) = 0;

    // The settlers. The statistics' settler counters of (player, type).
    virtual void OnSettlerCountChanged(int player, int settlerType, int delta) = 0;
    // CEffects::CreateSettlerAnimation.
    virtual void CreateSettlerAnimation(int animation, int sound, int x, int y, int player, int delay) = 0;
    // The logic object's combat-activity flag := 1.
    virtual void SetCombatActivity() = 0;

    // The heads of the free lists that the nearest-unit search walks: the
    // settler manager's free settlers per type and player, and the vehicle
    // manager's free vehicles per player and type. Each further member is
    // linked through the entity's second animation word (0 ends the list).
    virtual int GetFirstFreeSettler(int settlerType, int player) const = 0;
    virtual int GetFirstFreeVehicle(int player, int vehicleType) const = 0;

    // The effects: the logic tick, the people and colour of a player (for
    // the dying settlers' animations) and a sound whose volume and balance
    // follow the map position; its handle (0: none). Presentation only:
    // nothing in the logic reads it.
    virtual uint32_t GetCurrentTick() = 0;
    virtual int GetPlayerRace(int player) = 0;
    virtual int GetPlayerColour(int player) = 0;
    virtual int PlayEffectSound(int sound, int x, int y, int flags) = 0;

    static IGameSession& Null();
};

// No running game. A test's recorder derives from it and answers only what
// it watches.
class CNullGameSession : public IGameSession
{
public:
    int AddEffect(EBuildingEffect, int, int) override { return m_BuildingTrace(), 1; }
    void PlaceDecoration(int, int, int) override { m_BuildingTrace(); }
    int GetAIPlayerLevel(int) override { return 0; }
    void NotifyPlayerRecord(int, int, int) override { m_BuildingTrace(); }
    void CountMushroomFarmDestroyed(int) override {}

    void OnAIEvent(int, int, int, int) override { m_SettlerTrace(); }
    void PlaySoundAtPosition(int, int, int) override { m_SoundTrace(); }

    void OnSettlerCountChanged(int, int, int) override { m_SettlerTrace(); }
    void CreateSettlerAnimation(int, int, int, int, int, int) override { m_SettlerTrace(); }
    void SetCombatActivity() override { m_SettlerTrace(); }

    int GetFirstFreeSettler(int, int) const override { return m_ListTrace(), 0; }
    int GetFirstFreeVehicle(int, int) const override { return m_ListTrace(), 0; }

    uint32_t GetCurrentTick() override { return m_EffectTrace(), 0u; }
    int GetPlayerRace(int) override { return m_EffectTrace(), 0; }
    int GetPlayerColour(int) override { return m_EffectTrace(), 0; }
    int PlayEffectSound(int, int, int, int) override { return m_EffectTrace(), 0; }

private:
    // One line per concern in the process, shared with the recorders that
    // derive from it, which a test may reset by assignment.
    static inline CTraceOnce m_BuildingTrace{"game services for buildings: none installed, nothing there"};
    static inline CTraceOnce m_SettlerTrace{"no settler session service installed: nothing there"};
    static inline CTraceOnce m_SoundTrace{"no sounds: nothing played"};
    static inline CTraceOnce m_ListTrace{"no settler or vehicle manager: free unit lists are empty"};
    static inline CTraceOnce m_EffectTrace{"no game services for the effects: tick 0, people 0, no sound"};
};
