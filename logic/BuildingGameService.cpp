/*
 * Connects buildings to the rest of the game: effects, warnings, computer players, decorations,
 * interface events and statistics. Each call is passed straight on to the system concerned. Where
 * a text handler, the effects object or decoration data is absent, the request is dropped and the
 * building carries on.
 */
#include "logic/BuildingGameService.h"

#include <iterator>

#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldCore/PlayerTables.h"
#include "logic/Game.h"
#include "logic/GameTextMessages.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/PlayerManager.h"

namespace
{
// Marks table entries that have no effect to create.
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
// Catches an enum value added at the end without a table row, or the reverse. It compares the
// length only, so the order of the rows must be kept by hand.
static_assert(std::size(BUILDING_EFFECTS) == size_t(EBuildingEffect::MUSHROOMFARM_BUILD) + 1);
}  // namespace

int CBuildingGameService::AddEffect(EBuildingEffect effect, int x, int y)
{
    // The enum value is the index and is not range-checked. The first entry, for example, asks for
    // effect 62 with sound 3.
    const SBuildingEffect& e = BUILDING_EFFECTS[size_t(effect)];
    // Such an entry returns 0 before the effects object is asked, so its sound is not requested
    // either.
    if (e.m_iEffect == NO_EFFECT_NUMBER)
    {
        m_UnnumberedEffect();
        return 0;
    }
    CEffects* effects = CEffects::GetEffects();
    // 0 is also the answer while no effects object exists.
    return effects ? effects->CreateSimpleEffect(e.m_iEffect, e.m_iSound, x, y, 0, 0, false) : 0;
}

// The buildings ask only for the local player's warnings.
void CBuildingGameService::ShowWarningMessageAt(int text, int player, int x, int y)
{
    if (CTextMsgHandler* messages = GetGameTextMessages().GetHandler())
        messages->ShowWarningMessageAt(text, player, x, y);
}

void CBuildingGameService::OnAIEvent(int event, int player, int id, int value)
{
    Service<IComputerPlayerSteps>().OnEvent(event, player, id, value);
}

void CBuildingGameService::PlaceDecoration(int objectType, int x, int y)
{
    DecoObjMgr& decorations = DecoObjMgr::Get();
    // Without object info nothing is added to the manager.
    if (!decorations.HasObjectInfo())
    {
        m_NoDecorations();
        return;
    }
    decorations.AddObject(x, y, objectType, 0, true);
}

// Stand-in until the sounds exist.
void CBuildingGameService::PlaySoundAtPosition(int sound, int x, int y)
{
    IBuildingGameService::Null().PlaySoundAtPosition(sound, x, y);
}

int CBuildingGameService::GetAIPlayerLevel(int player) { return Service<IComputerPlayerSteps>().GetAIPlayerLevel(player); }
void CBuildingGameService::NotifyPlayerRecord(int record, int player, int buildingId)
{
    // Records of other players are dropped, as the event is meant for the local interface.
    if (player == LocalPlayer)
        CGame::PublishGuiEvent(CSgn_Event(uint32_t(record), buildingId, player));
}

void CBuildingGameService::CountMushroomFarmDestroyed(int player)
{
    // Players count from 1, so 0 and numbers above MAX_PLAYERS are left out before the game data
    // is looked up.
    if (player >= 1 && player <= MAX_PLAYERS)
        ++g_cPlayerManager.GetGameData(player).m_iMushroomFarmsDestroyed;
}

CBuildingGameService& GetBuildingGameService()
{
    static CBuildingGameService s_Service;
    return s_Service;
}
