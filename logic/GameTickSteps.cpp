// The game's tick as one ordered table: the logic object's part first, then
// the rest of the game's. A subsystem that acts every tick, or every n-th,
// adds its row at its place in the order. A step that counts its own ticks
// in saved state (the sectors' balance) stays a step of every tick: a phase
// of the clock in its place would move it after a load.

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/GameInfoRecord.h"
#include "Pathing/Tiling.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "logic/Game.h"
#include "logic/GameTickStep.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/IGameScripts.h"
#include "logic/IGameView.h"
#include "logic/ISectorSteps.h"
#include "logic/Logic.h"
#include "logic/Statistic.h"
#include "logic/StatisticArchive.h"

namespace
{
using EPart = SGameTickStep::EPart;
using ESide = SGameTickStep::ESide;

// With this period, phase 14 falls on ticks 14, 30, 46 and phase 15 on the tick after each.
constexpr uint32_t SHORT_PERIOD = 16;
// With phase 0 and the extra tick 1, samples fall on ticks 0, 1, 840, 1680 and so on.
constexpr uint32_t STATISTICS_SAMPLE_PERIOD = 840;
// The archive's first sample is the game's first tick; tick 0 runs only in
// a game that starts from it.
constexpr STickWhen STATISTICS_SAMPLE_TICKS{STATISTICS_SAMPLE_PERIOD, 0, 1};

// Without a clock record the tick reads as 0, at which rows of phase 0 are due.
uint32_t Tick() { return g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0; }

// The steps that go through g_pLogic do not test it: their rows are all marked LOGIC_OBJECT and
// may run only while it exists. Moving one to GAME would break that.
void DropSelectionOfAbsentPlayer() { g_pLogic->DropSelectionOfAbsentPlayer(); }
void ProcessQueuedEvents() { g_pLogic->ProcessQueuedEvents(); }

void UpdateMapObjects()
{
    // The logic object can exist without a map object manager, so this pointer is tested on its
    // own.
    if (g_pMapObjectMgr)
        g_pMapObjectMgr->LogicUpdate();
}

void RunDialogRefreshes() { g_pLogic->RunDialogRefreshes(); }
// The three sector steps share phase 15 and so fall on the same tick; only the order of their rows
// puts goods before specialists and specialists before workers.
void DistributeGoods() { Service<ISectorSteps>().DistributeGoods(); }
void ProduceSpecialists() { Service<ISectorSteps>().ProduceSpecialists(); }
void ProduceWorkers() { Service<ISectorSteps>().ProduceWorkers(); }
void TakeStatisticsSample() { g_cStatisticArchive.TakeSample(); }
void PeriodicWorldUpdate() { g_pLogic->PeriodicWorldUpdate(); }

void ProcessFutureEvents()
{
    if (g_pFutureEvents)
        g_pFutureEvents->ProcessTick();
}

void CleanUpEffects()
{
    if (CEffects* effects = CEffects::GetEffects())
        effects->Cleanup();
}

void UpdateCursor() { g_pLogic->UpdateCursor(); }
void ChooseMusic() { g_pLogic->ChooseMusic(); }
void UpdateComputerPlayers() { Service<IComputerPlayerSteps>().Update(); }
void TilingTick() { g_Tiling.Tick(); }
// The scripts are handed the tick itself, from the same clock that decides which rows are due.
void UpdateScripts() { Service<IGameScripts>().LogicUpdate(Tick()); }
void UpdateAnimals() { g_cAnimalMgr.LogicUpdate(); }
void SoundTick() { Service<IGameView>().SoundTick(); }
void BalanceSectors() { Service<ISectorSteps>().LogicUpdate(); }
void RefreshMinimap() { Service<IGameView>().RefreshMinimap(); }
void UpdateStatistics() { g_cStatistic.UpdateDerived(); }

// Rows run from top to bottom within their part, so a row's place decides what it sees of the same
// tick. The derived statistics come last and take in what the steps before them changed. A GAME
// row runs after g_pLogic->Update() wherever it stands. The side does not affect whether LogicTick
// runs a row.
constexpr SGameTickStep TICK_STEPS[] = {
    {"selection of an absent player dropped", EVERY_TICK, EPart::LOGIC_OBJECT, ESide::VIEW, DropSelectionOfAbsentPlayer},
    {"player commands", EVERY_TICK, EPart::LOGIC_OBJECT, ESide::WORLD, ProcessQueuedEvents},
    {"map objects due", EVERY_TICK, EPart::LOGIC_OBJECT, ESide::WORLD, UpdateMapObjects},
    {"dialog refreshes", AtPhase(14, SHORT_PERIOD), EPart::LOGIC_OBJECT, ESide::VIEW, RunDialogRefreshes},
    {"sectors: goods distributed", AtPhase(15, SHORT_PERIOD), EPart::LOGIC_OBJECT, ESide::WORLD, DistributeGoods},
    {"sectors: specialists produced", AtPhase(15, SHORT_PERIOD), EPart::LOGIC_OBJECT, ESide::WORLD,
     ProduceSpecialists},
    {"sectors: workers produced", AtPhase(15, SHORT_PERIOD), EPart::LOGIC_OBJECT, ESide::WORLD, ProduceWorkers},
    {"statistics sample", STATISTICS_SAMPLE_TICKS, EPart::LOGIC_OBJECT, ESide::WORLD, TakeStatisticsSample},
    {"periodic world update", EVERY_TICK, EPart::LOGIC_OBJECT, ESide::WORLD, PeriodicWorldUpdate},
    {"future events", EVERY_TICK, EPart::LOGIC_OBJECT, ESide::WORLD, ProcessFutureEvents},
    {"effects", EVERY_TICK, EPart::LOGIC_OBJECT, ESide::WORLD, CleanUpEffects},
    {"cursor", EVERY_TICK, EPart::LOGIC_OBJECT, ESide::VIEW, UpdateCursor},
    {"music", EVERY_TICK, EPart::LOGIC_OBJECT, ESide::VIEW, ChooseMusic},
    {"computer players", EVERY_TICK, EPart::GAME, ESide::WORLD, UpdateComputerPlayers},
    {"tiling and fog of war", EVERY_TICK, EPart::GAME, ESide::WORLD, TilingTick},
    {"scripts", EVERY_TICK, EPart::GAME, ESide::WORLD, UpdateScripts},
    {"animals", EVERY_TICK, EPart::GAME, ESide::WORLD, UpdateAnimals},
    {"sound", EVERY_TICK, EPart::GAME, ESide::VIEW, SoundTick},
    {"sectors' balance", EVERY_TICK, EPart::GAME, ESide::WORLD, BalanceSectors},
    {"minimap", EVERY_TICK, EPart::GAME, ESide::VIEW, RefreshMinimap},
    {"statistics", EVERY_TICK, EPart::GAME, ESide::WORLD, UpdateStatistics},
};
}  // namespace

// The table has static storage, so the span stays valid for the whole program.
std::span<const SGameTickStep> CGame::GetTickSteps() { return TICK_STEPS; }

bool CGame::LogicTick()
{
    // The logic object's part comes before the game's; without a logic object only the GAME rows
    // run.
    if (g_pLogic)
        g_pLogic->Update();
    // Read once, after the logic object's update, so all GAME rows are tested against the same
    // tick.
    const uint32_t tick = Tick();
    for (const SGameTickStep& step : TICK_STEPS)
        if (step.m_ePart == EPart::GAME && step.m_When.IsDue(tick))
            step.m_pRun();
    return true;
}
