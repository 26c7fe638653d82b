#pragma once
// The magic as the world objects use it: a delayed spell effect, and the
// mana and spell queries of the spell side bar. The game session implements
// it; without magic there is no mana and no spell can be cast.

class IMagicService
{
public:
    virtual ~IMagicService() = default;

    // Runs the delayed effect of a spell; the first argument carries the
    // player (bits 0 to 7) and the spell (bits 8 to 15).
    virtual void ExecuteSpellEffect(int entityId, int arg1, int arg2) = 0;
    virtual int GetCurrentManaAmount(int player) = 0;
    // At least 1.
    virtual int GetSpellCost(int player, int spell) = 0;
    // 0 to 99.
    virtual int GetCastableSpellCount(int player, int spell) = 0;

    static IMagicService& Null();
};
