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
