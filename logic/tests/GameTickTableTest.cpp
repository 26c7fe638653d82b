/*
 * Checks the table of steps that make up one game tick, without starting a game. One test copies
 * the rows that CGame hands out into a struct that can be compared and printed, and sets them
 * against the full list in order. The other asks the timing rule for single ticks, up to the last
 * value of the clock.
 */
#include "logic/Game.h"
#include "logic/GameTickStep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using EPart = SGameTickStep::EPart;
using ESide = SGameTickStep::ESide;
// Marks a row that has a period and a phase but no extra tick.
constexpr uint32_t NONE = STickWhen::NO_EXTRA_TICK;
constexpr EPart LOGIC = EPart::LOGIC_OBJECT;
constexpr EPart GAME = EPart::GAME;
constexpr ESide WORLD = ESide::WORLD;
constexpr ESide VIEW = ESide::VIEW;

// A row of the table without its function pointer. The name is a std::string so that two rows
// compare by text and not by the address of a literal.
struct SRow
{
    std::string name;
    uint32_t period, phase, extra;
    EPart part;
    ESide side;

    // Compares all members, so a field added to SRow is taken into the check without a change
    // here.
    bool operator==(const SRow&) const = default;
};

// GoogleTest uses this to print rows when the lists differ. The sample row reads "statistics
// sample 840:0+1 logic object world": period, phase, extra tick.
std::ostream& operator<<(std::ostream& out, const SRow& row)
{
    return out << row.name << " " << row.period << ":" << row.phase << "+" << row.extra
               << (row.part == LOGIC ? " logic object" : " game") << (row.side == VIEW ? " view" : " world");
}

// The bound itself is left out, so a test that wants to see tick 1680 has to pass 1681.
std::vector<uint32_t> DueTicks(const STickWhen& when, uint32_t below)
{
    std::vector<uint32_t> ticks;
    for (uint32_t tick = 0; tick < below; ++tick)
        if (when.IsDue(tick))
            ticks.push_back(tick);
    return ticks;
}
}  // namespace

TEST(GameTickTableTest, RowsRunInTheGamesOrderAtTheirPhases)
{
    // The logic object's update, then the game's tick; the refreshes and the
    // sectors' distribution share a period of 16 ticks, the archive samples
    // every 840 and at tick 1. The sectors' balance counts its own ticks in
    // its saved chunk, so it runs every tick.
    const std::vector<SRow> expected = {
        {"selection of an absent player dropped", 1, 0, NONE, LOGIC, VIEW},
        {"player commands", 1, 0, NONE, LOGIC, WORLD},
        {"map objects due", 1, 0, NONE, LOGIC, WORLD},
        {"dialog refreshes", 16, 14, NONE, LOGIC, VIEW},
        {"sectors: goods distributed", 16, 15, NONE, LOGIC, WORLD},
        {"sectors: specialists produced", 16, 15, NONE, LOGIC, WORLD},
        {"sectors: workers produced", 16, 15, NONE, LOGIC, WORLD},
        {"statistics sample", 840, 0, 1, LOGIC, WORLD},
        {"periodic world update", 1, 0, NONE, LOGIC, WORLD},
        {"future events", 1, 0, NONE, LOGIC, WORLD},
        {"effects", 1, 0, NONE, LOGIC, WORLD},
        {"cursor", 1, 0, NONE, LOGIC, VIEW},
        {"music", 1, 0, NONE, LOGIC, VIEW},
        {"computer players", 1, 0, NONE, GAME, WORLD},
        {"tiling and fog of war", 1, 0, NONE, GAME, WORLD},
        {"scripts", 1, 0, NONE, GAME, WORLD},
        {"animals", 1, 0, NONE, GAME, WORLD},
        {"sound", 1, 0, NONE, GAME, VIEW},
        {"sectors' balance", 1, 0, NONE, GAME, WORLD},
        {"minimap", 1, 0, NONE, GAME, VIEW},
        {"statistics", 1, 0, NONE, GAME, WORLD},
    };
    std::vector<SRow> rows;
    for (const SGameTickStep& step : CGame::GetTickSteps())
    {
        // The values fill SRow by position. Period, phase and extra are all uint32_t, so two of
        // them swapped would still compile.
        rows.push_back({step.m_pName, step.m_When.m_uPeriod, step.m_When.m_uPhase, step.m_When.m_uAlsoAt,
                        step.m_ePart, step.m_eSide});
        // The function is not part of SRow, so an empty one has to be caught here.
        EXPECT_NE(step.m_pRun, nullptr) << step.m_pName;
    }
    // Compares the lists as a whole: a moved row fails just as a missing or an added one does.
    EXPECT_EQ(rows, expected);
}

TEST(GameTickTableTest, AStepIsDueAtItsPhaseAndItsExtraTick)
{
    EXPECT_EQ(DueTicks(EVERY_TICK, 4), (std::vector<uint32_t>{0, 1, 2, 3}));
    // AtPhase takes the phase first and the period second, while STickWhen below starts with the
    // period.
    EXPECT_EQ(DueTicks(AtPhase(14, 16), 50), (std::vector<uint32_t>{14, 30, 46}));
    EXPECT_EQ(DueTicks(AtPhase(15, 16), 50), (std::vector<uint32_t>{15, 31, 47}));
    // Tick 0 is due by the period, as 0 % 840 = 0, and tick 1 by the extra tick alone.
    EXPECT_EQ(DueTicks(STickWhen{840, 0, 1}, 1681), (std::vector<uint32_t>{0, 1, 840, 1680}));
    // The clock's last tick is a tick like the others, not the mark of "no extra tick".
    EXPECT_TRUE(AtPhase(15, 16).IsDue(UINT32_MAX));
    // 4294967295 % 16 = 15, so phase 14 is not due, although the mark for no extra tick has this
    // same value.
    EXPECT_FALSE(AtPhase(14, 16).IsDue(UINT32_MAX));
}
