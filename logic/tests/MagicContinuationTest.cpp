// Spells in a saved game: a game stored while a priest's delayed spell is
// pending and a shield still runs goes on as the game that never stopped.

#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MagicTable.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "logic/Game.h"
#include "logic/Magic.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int ROMAN = 1;
constexpr int VIKING = 2;
constexpr uint32_t END = 400;
// The save falls after the casts of ticks 5 and 6 and before the one of tick 50, so the loaded
// game carries their effects on and still casts once itself.
constexpr uint32_t SAVE_AT = 8;
constexpr int PRIEST = 45;
constexpr int SWORDSMAN = 29;

// What is compared after each tick. The random state is part of it because one extra or missing
// draw shows there before it moves a unit.
struct SState
{
    uint32_t m_uSync = 0;
    uint32_t m_uRandom = 0;
    int m_iMana = 0;
    bool operator==(const SState&) const = default;
};

class MagicContinuationTest : public RoundTripFixture
{
protected:
    void StartMagicGame()
    {
        // Both games start from the built-in spell numbers, whatever table was in force before.
        CMagicTable::Freeze(CMagicTable());
        StartGame(m_Map);
        ASSERT_TRUE(m_bCreated);
        // The id is used only by the cast at tick 5, which comes before the save, so the loaded
        // game does not need it.
        m_iPriest = g_pSettlerMgr->CreateSettler(20, 20, ROMAN, PRIEST, 0);
        // The Romans stand around 19,24, where the shield is cast, and the Vikings around 29,20,
        // the target of the delayed spell.
        for (int i = 0; i < 4; ++i)
        {
            g_pSettlerMgr->CreateSettler(18 + i, 24, ROMAN, SWORDSMAN, 0);
            g_pSettlerMgr->CreateSettler(28 + i, 20, VIKING, SWORDSMAN, 0);
        }
        GetMagic().IncreaseMana(ROMAN, 500);
    }

    // The casts of both runs, at fixed ticks; those before the stop run
    // only in the game that is then saved.
    void Cast() const
    {
        const uint32_t t = m_pClock->m_uTick;
        if (t == 5)
        {
            EXPECT_EQ(GetMagic().Cast(ROMAN, 5, 29, 20, CMagic::CAST_DELAYED, m_iPriest), CMagic::CAST_DONE);
        }
        if (t == 6)
        {
            EXPECT_EQ(GetMagic().Cast(ROMAN, 4, 19, 24, 0, 0), CMagic::CAST_DONE);
        }
        if (t == 50)
            GetMagic().Cast(ROMAN, 0, 20, 30, 0, 0);
    }

    std::vector<SState> RunTo(uint32_t end, uint32_t saveAt)
    {
        std::vector<SState> states;
        while (m_pClock->m_uTick < end)
        {
            Cast();
            Tick();
            // Taken after the tick, so entry i describes the game after tick i + 1.
            states.push_back({g_pMapObjectMgr->GetSyncValue(), m_pClock->m_uRandomState,
                              GetMagic().GetCurrentManaAmount(ROMAN)});
            // The save follows the record of its tick, so the list of the stopped run ends exactly
            // where the loaded game takes over. A saveAt of 0 never saves, as the clock has moved
            // past 0 by then.
            if (m_pClock->m_uTick == saveAt)
            {
                EXPECT_GT(g_pFutureEvents->GetPendingCount(), 0) << "the delayed spell is pending";
                EXPECT_TRUE(CGame::SaveGame("Magic.exe"));
            }
        }
        return states;
    }

    std::string m_Map = WriteTestMap("magic_continuation", R"(
size 64
players 2
fill ground 16
player 1 roman 8 8 "A"
player 2 viking 56 56 "B"
setup 0 "s" human:0 human:1
)");
    int m_iPriest = 0;
};
}  // namespace

TEST_F(MagicContinuationTest, AGameSavedWhileSpellsArePendingGoesOnBitForBit)
{
    StartMagicGame();
    const std::vector<SState> straight = RunTo(END, 0);
    EndGame();
    // Equal amounts would mean that nothing touched the mana after the save, and the comparison
    // below would prove less.
    EXPECT_NE(straight[SAVE_AT].m_iMana, straight[END - 1].m_iMana) << "the later cast took mana";

    StartMagicGame();
    const std::vector<SState> before = RunTo(SAVE_AT, SAVE_AT);
    EndGame();
    StartSavedGame(m_Map, "Magic.exe");
    ASSERT_TRUE(m_bCreated);
    const std::vector<SState> after = RunTo(END, 0);
    // The 8 states before the save and those after the load must cover every tick of the straight
    // run, none missing and none played twice.
    ASSERT_EQ(before.size() + after.size(), straight.size());
    // The first state after the load is that of tick 9 and stands at index 8 of the straight run.
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], straight[SAVE_AT + i]) << "tick " << SAVE_AT + i + 1;
}
