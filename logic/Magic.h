#pragma once
// The players' magic: mana, the spells' costs and cast counts (kept in each
// player's game data), the one entry through which priests, scripts and
// computer players cast, the delayed casts of priests, and the 24 spell
// handlers (eight spells of each of the three peoples that have magic).
// Every random number comes from the game random generator in the order
// written beside each handler, so every machine of a game casts alike.

#include "WorldCore/IMagicService.h"

#include <cstdint>

struct SMagicValues;

class CMagic final : public IMagicService
{
public:
    // Cast flags.
    static constexpr uint32_t CAST_FREE = 1u << 0;            // no mana taken, no cost increase
    static constexpr uint32_t CAST_HALF_PRICE = 1u << 1;      // mana taken and increase halved
    static constexpr uint32_t CAST_NO_RANGE_CHECK = 1u << 2;
    static constexpr int CAST_PEOPLE_SHIFT = 24;              // bits 24..26: the people to cast as
    static constexpr uint32_t CAST_AS_PEOPLE = 1u << 27;
    static constexpr uint32_t CAST_DELAYED = 1u << 28;        // takes effect DELAY_TICKS later
    static constexpr int DELAY_TICKS = 12;
    static constexpr int DELAYED_SPELL_EVENT = 3;
    static constexpr int MAYA_DEFENSE_RANGE = 2048;
    static constexpr int MAX_CASTABLE = 99;

    // Cast results.
    static constexpr int CAST_DONE = 1;
    static constexpr int CAST_REFUSED = 0;
    static constexpr int CAST_NO_MANA = -1;

    // What a spell handler is handed.
    struct SCastContext
    {
        int m_iPlayer = 0;
        int m_iPeople = 0;
        int m_iX = 0;
        int m_iY = 0;
        int m_iRadius = 0;    // radius class 0..30
        int m_iLimit = 0;
        int m_iDuration = 0;  // ticks
        uint32_t m_uFlags = 0;
        int m_iCaster = 0;    // entity id, 0 for none
    };

    // 1 cast, 0 refused, -1 not enough mana (nothing changed).
    int Cast(int player, int spell, int x, int y, uint32_t flags, int casterId);

    // IMagicService.
    void ExecuteSpellEffect(int casterId, int packed1, int packed2) override;
    int GetCurrentManaAmount(int player) override;
    int GetSpellCost(int player, int spell) override;
    int GetCastableSpellCount(int player, int spell) override { return GetCastableSpellCount(player, spell, 0); }
    bool CastSpell(int player, int spell, int x, int y, uint32_t flags, int casterId) override
    {
        return Cast(player, spell, x, y, flags, casterId) == CAST_DONE;
    }
    int GetSpellRange(int people, int spell) override;

    int GetCastableSpellCount(int player, int spell, uint32_t flags);
    int GetManaCollected(int player);
    int GetSpellsCast(int player, int spell);
    int GetManaAfterSpellCost(int player, int spell, uint32_t flags);

    void ResetPlayerMagic(int player);
    void ResetAllPlayersMagic();

    void IncreaseMana(int player, int amount);
    void SpendMana(int player, int amount);
    bool TrySpendMana(int player, int amount) override;
    void AddManaForDonation(int player) override;
    void AddManaForBigTemple(int player) override;
    // A Viking war machine's shot: false, and nothing taken, when the
    // player has too little mana for it.
    bool SpendManaForWarMachineShot(int player) override;

    // Plays the people's configured effect of the spell at the cell.
    void PlaySpellEffect(int people, int spell, int x, int y);

    // The delayed cast's two event values.
    static int32_t PackDelayed1(int player, int spell, int x);
    static int32_t PackDelayed2(int y, uint32_t flags);

    // The cost after one more cast at cost, for the spell's base cost: the
    // percent increase (halved for a half-price cast) as a fraction of 256,
    // at least 1 more, at most the base times (100 + the greatest increase)
    // over 100; always at least 1.
    static int RaiseCost(int cost, int base, uint32_t flags);

private:
    SMagicValues* ValuesOf(int player);
    void MarkStale(SMagicValues& values);
    SCastContext MakeContext(int player, int people, int spell, int x, int y, uint32_t flags, int casterId);
    int RunHandler(int spell, const SCastContext& context);

    // The handlers (MagicSpells.cpp); each returns how much it did, 0 for
    // nothing (the cast is then refused).
    int DivinePresent(const SCastContext& c);
    int ConvertGood(const SCastContext& c);
    int Terrain(const SCastContext& c);
    int RomanFood(const SCastContext& c);
    int RomanAttack(const SCastContext& c);
    int RomanSoldier(const SCastContext& c);
    int RomanSpecial(const SCastContext& c);
    int VikingFood(const SCastContext& c);
    int VikingSpecial(const SCastContext& c);
    int MayaFood(const SCastContext& c);
    int MayaDefense(const SCastContext& c);
    int MayaAttack(const SCastContext& c);
    int MayaSoldier(const SCastContext& c);
    int MayaSpecial(const SCastContext& c);
    // A status bit for the duration on the found soldiers of the categories.
    int TimedStatus(const SCastContext& c, bool allies, uint32_t categories, uint32_t bit, int effect);
};

// The magic of the running game (program lifetime; its values live in the
// players' game data).
CMagic& GetMagic();
