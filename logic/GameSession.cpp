/*
 * Passes the world's calls on to the running game's own objects: effects, decorations, unit
 * managers, statistics, the logic object and the computer players' service. The session keeps no
 * game state; its only members are two traces for things that cannot be shown. What is reached
 * through a pointer may be absent, and then a call does nothing or answers 0. The two sound calls
 * go to the interface's null object.
 */
#include "logic/GameSession.h"

#include <iterator>

#include "BaseLib/ServiceSlot.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Effects/Effects.h"
#include "logic/Game.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/Logic.h"
#include "logic/PlayerManager.h"
#include "logic/Statistic.h"
#include "platform/Signalry/ISignalry.h"

CGameSession& GetGameSession()
{
    static CGameSession s_Session;
    return s_Session;
}

// The buildings.

namespace
{
// Marks a row whose effect cannot be created; AddEffect tests for it before it asks for the
// effects.
constexpr int NO_EFFECT_NUMBER = -1;

struct SBuildingEffect
{
    int m_iEffect;  // EFFECT_ number
    int m_iSound;   // SOUND_ number
};

// In the order of EBuildingEffect.
constexpr SBuildingEffect BUILDING_EFFECTS[] = {
    {62, 3},                 // EFFECT_CRUSHSMALL, SOUND_AMB_CRUSHSMALLHOUSE
    {NO_EFFECT_NUMBER, 2},   // EFFECT_CRUSHBIG, SOUND_AMB_CRUSHBIGHOUSE
    {63, 91},                // EFFECT_DESTROYSMALL, SOUND_AMB_ATTACKSMALLBUILDING
    {NO_EFFECT_NUMBER, 90},  // EFFECT_DESTROYBIG, SOUND_AMB_ATTACKBIGBUILDING
    {NO_EFFECT_NUMBER, 90},  // EFFECT_MUSHROOMFARM_CRASH, SOUND_AMB_ATTACKBIGBUILDING
    {58, 0},                 // EFFECT_MUSHROOMFARM_BUILD, no sound
};
// AddEffect uses the enum value as the index, so a row missing at the end must not compile. Only
// the length is checked: rows swapped by mistake would pass.
static_assert(std::size(BUILDING_EFFECTS) == size_t(EBuildingEffect::MUSHROOMFARM_BUILD) + 1);
}  // namespace

int CGameSession::AddEffect(EBuildingEffect effect, int x, int y)
{
    const SBuildingEffect& e = BUILDING_EFFECTS[size_t(effect)];
    // Such a row ends here, so its sound is not started either: CRUSHBIG has sound 2, but the call
    // only traces and returns 0, the same answer as when there are no effects.
    if (e.m_iEffect == NO_EFFECT_NUMBER)
    {
        m_UnnumberedEffect();
        return 0;
    }
    CEffects* effects = CEffects::GetEffects();
    return effects ? effects->CreateSimpleEffect(e.m_iEffect, e.m_iSound, x, y, 0, 0, false) : 0;
}

void CGameSession::OnAIEvent(int event, int player, int id, int value)
{
    Service<IComputerPlayerSteps>().OnEvent(event, player, id, value);
}

void CGameSession::PlaceDecoration(int objectType, int x, int y)
{
    DecoObjMgr& decorations = DecoObjMgr::Get();
    // Without decoration data there is nothing to place. The trace speaks once and is armed again
    // by CGameWorld::Create for the next world.
    if (!decorations.HasObjectInfo())
    {
        m_NoDecorations();
        return;
    }
    decorations.AddObject(x, y, objectType, 0, true);
}

// Stand-in until the sounds exist.
void CGameSession::PlaySoundAtPosition(int sound, int x, int y)
{
    IGameSession::Null().PlaySoundAtPosition(sound, x, y);
}

int CGameSession::GetAIPlayerLevel(int player) { return Service<IComputerPlayerSteps>().GetAIPlayerLevel(player); }
void CGameSession::NotifyPlayerRecord(int record, int player, int buildingId)
{
    // Records of other players are dropped here, so this machine's interface hears only of its own
    // player.
    if (player == LocalPlayer)
        CGame::PublishGuiEvent(CSgn_Event(uint32_t(record), buildingId, player));
}

void CGameSession::CountMushroomFarmDestroyed(int player)
{
    // Players count from 1; 0 or a number above MAX_PLAYERS is ignored and never reaches the
    // player manager.
    if (player >= 1 && player <= MAX_PLAYERS)
        ++g_cPlayerManager.GetGameData(player).m_iMushroomFarmsDestroyed;
}

// The settlers.

void CGameSession::OnSettlerCountChanged(int player, int settlerType, int delta)
{
    const int category = GetSettlerCategory(settlerType);
    // The statistics count one settler per call, so a delta of 3 makes three increments and -2
    // makes two decrements. A positive delta has reached 0 before the second loop, so only one of
    // the loops does any work.
    for (; delta > 0; --delta)
        g_cStatistic.IncSettlers(player, settlerType, category);
    for (; delta < 0; ++delta)
        g_cStatistic.DecSettlers(player, settlerType, category);
}

void CGameSession::CreateSettlerAnimation(int animation, int sound, int x, int y, int player, int delay)
{
    if (CEffects* effects = CEffects::GetEffects())
        effects->CreateSettlerAnimation(animation, sound, x, y, player, delay);
}

void CGameSession::SetCombatActivity()
{
    if (g_pLogic)
        g_pLogic->StartBattleMusic();
}

// The effects.

namespace
{
// Row 0 belongs to no player; the valid rows are 1 to PLAYER_TABLE_SIZE - 1.
bool IsPlayerRow(int player) { return player >= 1 && player < PLAYER_TABLE_SIZE; }
}  // namespace

// The clock record is absent between worlds, since CGameWorld::Destroy clears the pointer; the
// tick then reads as 0.
uint32_t CGameSession::GetCurrentTick() { return g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0; }

int CGameSession::GetPlayerRace(int player)
{
    return IsPlayerRow(player) ? g_aPlayerRecords[player].m_iRace : 0;
}

int CGameSession::GetPlayerColour(int player)
{
    return IsPlayerRow(player) ? g_aPlayerRecords[player].m_iColour : 0;
}

// Stand-in until the sounds exist.
int CGameSession::PlayEffectSound(int sound, int x, int y, int flags)
{
    return IGameSession::Null().PlayEffectSound(sound, x, y, flags);
}

// The free unit lists.

int CGameSession::GetFirstFreeSettler(int settlerType, int player) const
{
    // The manager takes the player first, this method the settler type first. Both are int, so the
    // compiler would not notice a mix-up.
    return g_pSettlerMgr ? g_pSettlerMgr->GetFirstFreeSettler(player, settlerType) : 0;
}

// The manager's list holds every vehicle of the row; the search keeps the
// idle ones.
int CGameSession::GetFirstFreeVehicle(int player, int vehicleType) const
{
    return CVehicleMgr::GetInstance().GetListHead(player, vehicleType);
}
