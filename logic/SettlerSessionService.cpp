/*
 * Routes what settlers report to the parts of the game that handle it: computer players,
 * statistics, selection, effects and music. The effects and the logic may be absent, and their
 * reports are then dropped. The object keeps no state.
 */
#include "logic/SettlerSessionService.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldCore/IEntitySelection.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/Logic.h"
#include "logic/Statistic.h"

void CSettlerSessionService::OnAIEvent(int event, int player, int unit, int value)
{
    Service<IComputerPlayerSteps>().OnEvent(event, player, unit, value);
}

void CSettlerSessionService::OnSettlerCountChanged(int player, int settlerType, int delta)
{
    const int category = GetSettlerCategory(settlerType);
    // The statistics count one settler per call, so a delta of 3 makes three calls and -2 makes
    // two. The first loop ends at 0, so at most one of the two loops runs.
    for (; delta > 0; --delta)
        g_cStatistic.IncSettlers(player, settlerType, category);
    for (; delta < 0; ++delta)
        g_cStatistic.DecSettlers(player, settlerType, category);
}

// The input processor's selection is not built yet: its null answers.
void CSettlerSessionService::RemoveFromSelection(int entityId)
{
    Service<IEntitySelection>().RemoveFromSelection(entityId);
}

void CSettlerSessionService::CreateSettlerAnimation(int animation, int sound, int x, int y, int player, int delay)
{
    if (CEffects* effects = CEffects::GetEffects())
        effects->CreateSettlerAnimation(animation, sound, x, y, player, delay);
}

// Stand-in until the sounds exist.
void CSettlerSessionService::PlaySoundAtPosition(int sound, int x, int y)
{
    ISettlerSessionService::Null().PlaySoundAtPosition(sound, x, y);
}

void CSettlerSessionService::SetCombatActivity()
{
    // The logic exists only part of the time, so the pointer is tested on each call.
    if (g_pLogic)
        g_pLogic->StartBattleMusic();
}

CSettlerSessionService& GetSettlerSessionService()
{
    static CSettlerSessionService s_Service;
    return s_Service;
}
