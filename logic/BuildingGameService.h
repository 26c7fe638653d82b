#pragma once
// What the buildings report to the running game: the effects of crushed, destroyed and growing buildings, the local
// player's warnings, the computer players' events and the border
// decorations of a construction site. Sounds are not built yet: they stay
// the null's.

#include "Units/Building/BuildingServices.h"

#include "BaseLib/TraceOnce.h"

class CBuildingGameService final : public IBuildingGameService
{
public:
    int AddEffect(EBuildingEffect effect, int x, int y) override;
    void ShowWarningMessageAt(int text, int player, int x, int y) override;
    void OnAIEvent(int event, int player, int id, int value) override;
    void PlaceDecoration(int objectType, int x, int y) override;
    void PlaySoundAtPosition(int sound, int x, int y) override;
    int GetAIPlayerLevel(int player) override;
    // The local player's records reach the interface as a GUI event of the
    // record's type with the building id.
    void NotifyPlayerRecord(int record, int player, int buildingId) override;
    void CountMushroomFarmDestroyed(int player) override;

private:
    // The big crush and destroy effects and the mushroom farm's crash have
    // no effect number of ours yet; they are not shown.
    CTraceOnce m_UnnumberedEffect{"building effect without an effect number: not shown"};
    CTraceOnce m_NoDecorations{"no decoration data: a site's border decoration is not placed"};
};

CBuildingGameService& GetBuildingGameService();
