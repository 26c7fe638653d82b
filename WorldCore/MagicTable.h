#pragma once
// The numbers of the priests' magic (configuration section "Magic") as one
// game uses them: taken from the configuration once when the game is
// created and kept unchanged until the next one, so that a file edited
// while a game runs, or a machine with other files, cannot move one
// machine's simulation away from its peers'. Every value is held in the
// range its rule allows; the spell code, the settlers' damage rule and the
// plants read them here.

#include <cstdint>

class IConfigManager;

class CMagicTable
{
public:
    static constexpr int SPELL_COUNT = 8;
    static constexpr int PEOPLE_COUNT = 3;  // Roman, Viking, Maya; the Dark Tribe has no spells
    static constexpr int TICKS_PER_SECOND = 14;

    // The spell numbers.
    static constexpr int SPELL_DIVINE_PRESENT = 0;
    static constexpr int SPELL_CONVERT_GOOD = 1;
    static constexpr int SPELL_FOOD = 2;
    static constexpr int SPELL_TERRAIN = 3;
    static constexpr int SPELL_DEFENSE = 4;
    static constexpr int SPELL_ATTACK = 5;
    static constexpr int SPELL_SOLDIER = 6;
    static constexpr int SPELL_SPECIAL = 7;

    // The values as the configuration gives them; the getters below keep
    // each in the range its rule allows.
    struct SPeopleSpells
    {
        int m_aiEffect[SPELL_COUNT];
        int m_aiSound[SPELL_COUNT];
        int m_aiCost[SPELL_COUNT];
        int m_aiRadius[SPELL_COUNT];
        int m_aiLimitMin[SPELL_COUNT];
        int m_aiLimitMax[SPELL_COUNT];
        int m_aiDuration[SPELL_COUNT];  // seconds
        int m_aiPresentGood[SPELL_COUNT];
        int m_aiPresentChance[SPELL_COUNT];
        int m_aiPresentAmount[SPELL_COUNT];
        int m_iConvertSource;
        int m_iConvertDestination;
        int m_iTerrainSource;
        int m_iTerrainDestination;
    };

    // The built-in values of the section.
    CMagicTable();

    // Takes every key of the section that the configuration holds over the
    // value held now.
    void Read(IConfigManager& config);

    // The table of the running game; the built-in values before the first
    // game. Freeze replaces it: the built-in values, then the process's
    // configuration, then the file Config\Magic.cfg when there is one.
    static const CMagicTable& Frozen();
    static void Freeze();
    static void Freeze(const CMagicTable& table);
    static constexpr const char* FILE_NAME = "Config\\Magic.cfg";

    // Spell values of a people 0..2 and a spell 0..7; a people or spell
    // outside reads 0 (the cost 1).
    int GetEffect(int people, int spell) const;         // 1..85, 0 plays nothing
    int GetSound(int people, int spell) const;          // 1..96, 0 none
    int GetCost(int people, int spell) const;           // 1..1000
    int GetRadius(int people, int spell) const;         // radius class 0..30
    int GetLimitMin(int people, int spell) const;       // 1..1000
    int GetLimitMax(int people, int spell) const;       // 1..1000
    int GetDurationTicks(int people, int spell) const;  // 14..8400
    // The divine present's entry i: good 1..37 (0 gives nothing), its
    // cumulative chance bound and its pile size before the reduction.
    int GetPresentGood(int people, int i) const;
    int GetPresentChance(int people, int i) const;
    int GetPresentAmount(int people, int i) const;
    int GetConvertGoodSource(int people) const;       // 0..37
    int GetConvertGoodDestination(int people) const;  // 0..37
    int GetTerrainSource(int people) const;
    int GetTerrainDestination(int people) const;

    int GetLightningBoltDamageMin() const;  // at least 1
    int GetLightningBoltDamageMax() const;  // at least the minimum
    int GetShieldDmgDecrease256() const { return m_iShieldDmgDecrease256; }
    int GetBloodlustDmgIncrease256() const { return m_iBloodlustDmgIncrease256; }
    int GetFasterCropsDecrease256() const { return m_iFasterCropsDecrease256; }
    int GetVikingWarmachineShotCost() const;  // 1..999
    int GetSpellCostIncrease() const { return m_iSpellCostIncrease; }        // percent, any value
    int GetSpellCostMaxIncrease() const { return m_iSpellCostMaxIncrease; }  // percent, any value
    int GetManaPerDonation() const;    // 1..99
    int GetManaPerBigTemple() const;   // 0..999
    int GetDefaultSpellRange() const;  // 5..50

    SPeopleSpells m_aPeople[PEOPLE_COUNT];
    int m_iLightningBoltDamageMin = 100;
    int m_iLightningBoltDamageMax = 100;
    int m_iShieldDmgDecrease256 = 128;
    int m_iBloodlustDmgIncrease256 = 256;
    int m_iFasterCropsDecrease256 = 128;
    int m_iVikingWarmachineShotCost = 15;
    int m_iVikingWarmachineShotDmg = 100;  // read by no rule
    int m_iSpellCostIncrease = 25;
    int m_iSpellCostMaxIncrease = 400;
    int m_iManaPerDonation = 1;
    int m_iManaPerBigTemple = 8;
    int m_iDefaultSpellRange = 15;

private:
    const SPeopleSpells* Spells(int people, int spell) const;
};
