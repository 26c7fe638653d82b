#pragma once
// What the buildings reach of the layers above them: the game session
// (computer players, warnings, effects, sounds, dialogs); their statistics go to WorldCore/IStatistic.h. Each owner
// installs its implementation through BaseLib/ServiceSlot.h when the world
// is built; without one the named null answers "nothing there" and says
// so once in the trace. Every operation addresses the other object by id.

#include <cstdint>

#include "WorldCore/IEcoSectorService.h"

// What buildings show and report: effects, warnings, the computer players, the decoration manager and the dialogs.
enum class EBuildingEffect
{
    CRUSH_SMALL,
    CRUSH_BIG,
    DESTROY_SMALL,
    DESTROY_BIG,
    MUSHROOMFARM_CRASH,
    MUSHROOMFARM_BUILD,
};

class IBuildingGameService
{
public:
    virtual ~IBuildingGameService() = default;
    // Adds the effect with its sound; its duration in frames.
    virtual int AddEffect(EBuildingEffect effect, int x, int y) = 0;
    virtual void ShowWarningMessageAt(int text, int player, int x, int y) = 0;
    // A game event for the computer players (IComputerPlayerSteps::OnEvent).
    virtual void OnAIEvent(int event, int player, int id, int value) = 0;
    // The decoration object of the type placed and blocked on the cell.
    virtual void PlaceDecoration(int objectType, int x, int y) = 0;
    // Presentation only: never changes the simulation.
    virtual void PlaySoundAtPosition(int sound, int x, int y) = 0;
    // The player's computer-player level, 0 for a human (and without computer players).
    virtual int GetAIPlayerLevel(int) { return 0; }
    // A player record of the buildings (701 occupied, 703 captured) that
    // stays on this machine: the interface hears of it, the network never.
    // A game without an interface hears nothing.
    virtual void NotifyPlayerRecord(int /*record*/, int /*player*/, int /*buildingId*/) {}
    // A Dark Tribe mushroom farm went down by the player's hand: the
    // player's game record counts it.
    virtual void CountMushroomFarmDestroyed(int /*player*/) {}
    static IBuildingGameService& Null();
};
