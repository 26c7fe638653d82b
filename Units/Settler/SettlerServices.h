#pragma once
// What the settlers reach of the layers above them: buildings, vehicles
// and the game session (computer players, selection, effects,
// sounds), and the standing animation of a
// settler type in the graphics sets. Each owner installs its
// implementation through BaseLib/ServiceSlot.h when the world is built;
// without one the named null answers "nothing there" and says so once in
// the trace. Every operation addresses the other object by id. The economy
// sectors and the statistics are reached through their own ports in
// WorldCore (IEcoSectorService.h, IStatistic.h).

#include <cstdint>

// The buildings, as their role objects answer for a building id.
class ISettlerBuildingService
{
public:
    virtual ~ISettlerBuildingService() = default;
    // Role slot 20: a settler linked to the building leaves it.
    virtual void OnWorkerLost(int buildingId, int settlerId) = 0;
    // Entity slot 30: the building lists the settler and becomes its home.
    virtual void AddInhabitant(int buildingId, int settlerId) = 0;
    // The building trigger that a job part names.
    virtual void ActivateTrigger(int buildingId, int trigger) = 0;
    // Packed position of the building's flag, 0 for none.
    virtual int32_t GetFlagPosition(int buildingId) = 0;
    // The cells from which units attack the building (its type's builder
    // places) as packed positions, at most `capacity`; their count.
    virtual int GetAttackSpots(int buildingId, int32_t* positions, int capacity) = 0;
    // The saved settlers have been read whole and the world has not taken
    // them in yet: every building checks the settler ids it holds against
    // them and throws CKZInvalidMapException when one does not fit.
    virtual void CheckLoadedSettlers() = 0;
    static ISettlerBuildingService& Null();
};


// The game session around the settlers.
class ISettlerSessionService
{
public:
    virtual ~ISettlerSessionService() = default;
    // IAIMain::OnEvent.
    virtual void OnAIEvent(int event, int player, int unit, int value) = 0;
    // The statistics' settler counters of (player, type).
    virtual void OnSettlerCountChanged(int player, int settlerType, int delta) = 0;
    virtual void RemoveFromSelection(int entityId) = 0;
    // CEffects::CreateSettlerAnimation.
    virtual void CreateSettlerAnimation(int animation, int sound, int x, int y, int player, int delay) = 0;
    // Presentation only: never changes the simulation.
    virtual void PlaySoundAtPosition(int sound, int x, int y) = 0;
    // The logic object's combat-activity flag := 1.
    virtual void SetCombatActivity() = 0;
    static ISettlerSessionService& Null();
};

// The graphics sets' first sprite index of a settler group: the standing
// animation (job define) of a settler type for a people, 0 for none. The
// null, a game without graphics sets, answers 1 for every type.
class IGfxSpriteIndex
{
public:
    virtual ~IGfxSpriteIndex() = default;
    virtual int GetFirstSpriteIndex(int people, int group) = 0;
    static IGfxSpriteIndex& Null();
};
