#pragma once
// What the effects read of the running game: the logic tick and each
// player's people and colour. Sounds are not built yet: they stay the
// null's.

#include "WorldObjects/Effects/IEffectServices.h"

class CGameEffectServices final : public IEffectServices
{
public:
    uint32_t GetCurrentTick() override;
    int GetPlayerRace(int player) override;
    int GetPlayerColour(int player) override;
    int PlaySoundAtPosition(int sound, int x, int y, int flags) override;
};

CGameEffectServices& GetGameEffectServices();
