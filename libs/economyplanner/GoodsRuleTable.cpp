/*
 * Decides how much of a good a sector should aim for at a given tick. AddStandardRules fills the
 * table through AddRule, and GetTarget then scans it, asking IsBlocked about the owner's buildings
 * at each call, so a target can rise or fall as buildings come and go. Later rows override earlier
 * ones, which makes the order of adding part of the rules.
 */
#include "libs/economyplanner/GoodsRuleTable.h"

#include "libs/economyplanner/EcoSectorEvaluator.h"
#include "libs/economyplanner/include/Tradewit/IAIEcoManager.h"

namespace {

enum : int32_t {
    // These numbers repeat those private to EcoTables.cpp and must be kept equal to them.
    SAWMILL = 3, STONECUTTER = 4, IRONMINE = 15, GOLDMINE = 16, COALMINE = 17, SMELTGOLD = 19, BARRACKS = 24,
    VINYARD = 35, TEQUILAMAKER = 37, MEADMAKER = 39, SMALLTEMPLE = 43, BIGTEMPLE = 44
};
enum : int32_t { SETTLER_PRIEST = 45 };
enum : int32_t { PEOPLE_ROMAN = 0, PEOPLE_VIKING = 1, PEOPLE_MAYA = 2 };
enum : int32_t { GOOD_BOARD = 7, GOOD_BREAD = 9, GOOD_FISH = 11, GOOD_GOLDBAR = 14, GOOD_MEAD = 23, GOOD_MEAT = 24,
                 GOOD_STONE = 32, GOOD_SWORD = 34, GOOD_TEQUILA = 35, GOOD_WINE = 37 };

// Any people other than 1 and 2 gets the first value.
int32_t ByPeople(int32_t nPeople, int32_t nRoman, int32_t nViking, int32_t nMaya) {
    return nPeople == PEOPLE_MAYA ? nMaya : nPeople == PEOPLE_VIKING ? nViking : nRoman;
}

}  // namespace

bool CGoodsRuleTable::AddRule(const SRow& row) {
    for (int32_t i = 0; i < m_nRows; ++i) {
        SRow& old = m_rows[i];
        if (old.nPeople == row.nPeople && old.nGood == row.nGood && old.nVariant == row.nVariant &&
            old.nLevel == row.nLevel) {
            // The row keeps its place, and with it its rank in GetTarget.
            old = row;
            return true;
        }
    }
    if (m_nRows >= MAX_ROWS) return false;
    m_rows[m_nRows++] = row;
    return true;
}

// The level is not compared; position alone ranks the rows. For swords at tick 12001, clear
// blockers give 100; if blocker 9 holds, the result is 50, and if 3 holds too, 25.
int32_t CGoodsRuleTable::GetTarget(int32_t nPeople, int32_t nGood, uint8_t nVariant, int32_t nTick) {
    int32_t nTarget = 0;
    for (int32_t i = 0; i < m_nRows; ++i) {
        const SRow& row = m_rows[i];
        // The comparison is strict, so a row from tick 0 does not yet count at tick 0.
        if (row.nPeople == nPeople && row.nGood == nGood && row.nVariant == nVariant && nTick > row.nFromTick &&
            !IsBlocked(row.nBlocker))
            nTarget = row.nAmount;
    }
    return nTarget;
}

// Some conditions need finished buildings, others only a building task. The people is the owner's,
// not the row's.
bool CGoodsRuleTable::IsBlocked(int32_t nBlocker) {
    auto finished = [this](int32_t nType) { return m_owner.CountFinishedBuildings(nType); };
    auto exists = [this](int32_t nType) { return m_owner.CountBuildingTasks(nType) > 0; };
    switch (nBlocker) {
    case 0: return false;
    case 2: return finished(SAWMILL) < 2 || finished(STONECUTTER) < 2;
    case 3: return finished(BARRACKS) < 1;
    case 4: return finished(SMELTGOLD) < 1;
    case 5: return !exists(COALMINE);
    case 6: return !exists(IRONMINE);
    case 7: return !exists(GOLDMINE);
    case 8:
        // Either a priest or a finished big temple clears this one.
        return m_owner.GetManager().GetSectorSettlerCount(SETTLER_PRIEST) < 1 && finished(BIGTEMPLE) < 1;
    case 9:
        return finished(ByPeople(m_owner.GetPeople(), VINYARD, MEADMAKER, TEQUILAMAKER)) < 1;
    case 10: return !exists(BIGTEMPLE) || !exists(SMALLTEMPLE);
    // An unknown code blocks, so its row never sets a target.
    default: return true;
    }
}

// Adds twelve rows, within the limit of twenty. Calling it again for the same people overwrites
// them in place. Higher levels of a good must come after lower ones.
void CGoodsRuleTable::AddStandardRules(int32_t nPeople) {
    const int32_t nDrink = ByPeople(nPeople, GOOD_WINE, GOOD_MEAD, GOOD_TEQUILA);
    const struct {
        int32_t nGood;
        int32_t nLevel;
        int32_t nAmount;
        int32_t nFromTick;
        int32_t nBlocker;
    } rules[] = {
        {GOOD_STONE, 0, ByPeople(nPeople, 60, 40, 80), 0, 0},
        {GOOD_BOARD, 0, ByPeople(nPeople, 155, 160, 102), 0, 0},
        {nDrink, 0, 25, 20000, 4},
        {GOOD_SWORD, 0, 25, 4000, 2},
        {GOOD_GOLDBAR, 0, 25, 5000, 3},
        {GOOD_BREAD, 0, 20, 5000, 5},
        {GOOD_MEAT, 0, 20, 5000, 6},
        {GOOD_FISH, 0, 50, 5000, 2},
        {GOOD_SWORD, 1, 50, 10000, 3},
        {GOOD_SWORD, 2, 100, 12000, 9},
        {GOOD_BREAD, 1, 40, 12000, 10},
        {GOOD_MEAT, 1, 40, 12000, 10},
    };
    for (const auto& rule : rules) {
        SRow row;
        row.nPeople = nPeople;
        row.nGood = rule.nGood;
        row.nLevel = rule.nLevel;
        row.nAmount = rule.nAmount;
        row.nFromTick = rule.nFromTick;
        row.nBlocker = rule.nBlocker;
        row.nUntilTick = 10000;
        AddRule(row);
    }
}
