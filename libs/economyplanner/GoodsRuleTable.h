// The production targets of a sector's goal goods: rows of (people, good,
// variant, level) with an amount that holds from a tick on while its
// blocker, a condition on the sector's buildings, is clear.
#pragma once

#include <array>
#include <cstdint>

class CEcoSectorEvaluator;

class CGoodsRuleTable {
public:
    static constexpr int32_t MAX_ROWS = 20;

    struct SRow {
        int32_t nPeople = 0;
        int32_t nGood = 0;
        uint8_t nVariant = 0;
        int32_t nLevel = 0;
        int32_t nAmount = 0;
        int32_t nFromTick = 0;
        int32_t nBlocker = 0;
        int32_t nUntilTick = 0;
        int32_t nStopCode = 0;
    };

    explicit CGoodsRuleTable(CEcoSectorEvaluator& owner) : m_owner(owner) {}

    // Overwrites the row of the same people, good, variant and level, or
    // appends; false when the table is full.
    bool AddRule(const SRow& row);
    // The amount of the last row of the people, good and variant whose from
    // tick lies before the tick and whose blocker is clear; 0 when none.
    int32_t GetTarget(int32_t nPeople, int32_t nGood, uint8_t nVariant, int32_t nTick);
    bool IsBlocked(int32_t nBlocker);
    // The sector's rows, as every sector of the people starts with.
    void AddStandardRules(int32_t nPeople);

    int32_t GetRowCount() const { return m_nRows; }

private:
    CEcoSectorEvaluator& m_owner;
    std::array<SRow, MAX_ROWS> m_rows{};
    int32_t m_nRows = 0;
};
