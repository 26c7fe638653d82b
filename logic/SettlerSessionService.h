#pragma once
// What the settlers report to the running game: events for the computer
// players, the statistics' settler counts, their dying animations and the
// combat activity that starts the battle music. The selection and the
// sounds are not built yet: they stay their nulls'.

#include "Units/Settler/SettlerServices.h"

class CSettlerSessionService final : public ISettlerSessionService
{
public:
    void OnAIEvent(int event, int player, int unit, int value) override;
    void OnSettlerCountChanged(int player, int settlerType, int delta) override;
    void RemoveFromSelection(int entityId) override;
    void CreateSettlerAnimation(int animation, int sound, int x, int y, int player, int delay) override;
    void PlaySoundAtPosition(int sound, int x, int y) override;
    void SetCombatActivity() override;
};

CSettlerSessionService& GetSettlerSessionService();
