#pragma once
// What the buildings reach of the layers above them: the settler
// manager and the game session (computer players, warnings, effects,
// sounds, dialogs); their statistics go to WorldCore/IStatistic.h. Each owner
// installs its implementation through BaseLib/ServiceSlot.h when the world
// is built; without one the named null answers "nothing there" and says
// so once in the trace. Every operation addresses the other object by id.

#include <cstdint>

#include "WorldCore/IEcoSectorService.h"

// The settler manager, for soldiers put into buildings and workers leaving them.
class IBuildingSettlerService
{
public:
    virtual ~IBuildingSettlerService() = default;
    // CSettlerMgr::CreateSettler: its id, 0 when none was made.
    virtual int CreateSettler(int x, int y, int player, int settlerType) = 0;
    // The settler-type category (low four state bits) of a type.
    virtual int GetSettlerCategory(int settlerType) = 0;
    // CSettlerMgr::FindFreeTileInSector from the cell; moves x, y; false when none.
    virtual bool FindFreeTileInSector(int sector, int& x, int& y) = 0;
    static IBuildingSettlerService& Null();
};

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
    // IAIMain::OnEvent.
    virtual void OnAIEvent(int event, int player, int id, int value) = 0;
    // The decoration object of the type placed and blocked on the cell.
    virtual void PlaceDecoration(int objectType, int x, int y) = 0;
    // Presentation only: never changes the simulation.
    virtual void PlaySoundAtPosition(int sound, int x, int y) = 0;
    static IBuildingGameService& Null();
};
