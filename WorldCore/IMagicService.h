#pragma once
// The magic as the world objects and units use it: a delayed spell effect,
// the mana and spell queries of the spell side bar, the priests' casts and
// the temples' mana. The game session implements it; without magic there
// is no mana and no spell can be cast.

#include <cstdint>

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
    // Casts the player's spell 0..7 at the cell for the caster; false when
    // it was not cast (no mana, no such spell).
    virtual bool CastSpell(int player, int spell, int x, int y, uint32_t flags, int casterId) = 0;
    // How far from its target a caster of the race may stand, in cells.
    virtual int GetSpellRange(int race, int spell) = 0;
    // Takes the mana of one shot of the player's war machine or war ship;
    // false when the player has too little.
    virtual bool SpendManaForWarMachineShot(int player) = 0;
    // The temples' mana: a small temple's donation, a big temple's bonus.
    virtual void AddManaForDonation(int player) = 0;
    virtual void AddManaForBigTemple(int player) = 0;
    // Takes the amount from the player's mana when it is there; false and
    // nothing taken otherwise.
    virtual bool TrySpendMana(int player, int amount) = 0;

    static IMagicService& Null();
};
