#pragma once
// The running game's answers to the world below it: the effects of crushed,
// destroyed and growing buildings, the settlers' dying animations, the
// computer players' events and levels, the statistics' settler counts, the
// combat activity that starts the battle music, the border decorations of a
// construction site, the local player's records, the heads of the free unit
// lists and what the effects read of the tick and the players. Sounds are
// not built yet: they stay the null's. A test's recorder derives from it and
// keeps the game's answers for what it does not watch.

#include "BaseLib/TraceOnce.h"
#include "WorldCore/IGameSession.h"

class CGameSession : public IGameSession
{
public:
    int AddEffect(EBuildingEffect effect, int x, int y) override;
    void PlaceDecoration(int objectType, int x, int y) override;
    int GetAIPlayerLevel(int player) override;
    // The local player's records reach the interface as a GUI event of the
    // record's type with the building id.
    void NotifyPlayerRecord(int record, int player, int buildingId) override;
    void CountMushroomFarmDestroyed(int player) override;

    void OnAIEvent(int event, int player, int id, int value) override;
    void PlaySoundAtPosition(int sound, int x, int y) override;

    void OnSettlerCountChanged(int player, int settlerType, int delta) override;
    void CreateSettlerAnimation(int animation, int sound, int x, int y, int player, int delay) override;
    void SetCombatActivity() override;

    int GetFirstFreeSettler(int settlerType, int player) const override;
    // The manager's list holds every vehicle of the row; the search keeps
    // the idle ones.
    int GetFirstFreeVehicle(int player, int vehicleType) const override;

    uint32_t GetCurrentTick() override;
    int GetPlayerRace(int player) override;
    int GetPlayerColour(int player) override;
    int PlayEffectSound(int sound, int x, int y, int flags) override;

private:
    // The big crush and destroy effects and the mushroom farm's crash have
    // no effect number of ours yet; they are not shown.
    CTraceOnce m_UnnumberedEffect{"building effect without an effect number: not shown"};
    CTraceOnce m_NoDecorations{"no decoration data: a site's border decoration is not placed"};
};

CGameSession& GetGameSession();
