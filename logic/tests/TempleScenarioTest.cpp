// A Roman settlement serves its gods, headless, by commands alone: a small
// temple placed by command is built from the materials lying about, its
// servant carries the wine the carriers bring into it and mana rises at
// each return, and a priest ordered to cast the divine present spends that
// mana: the present's piles lie on the ground twelve ticks after the cast.

#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/SmallTempleRole.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "logic/LogicRingBuffer.h"
#include "logic/Magic.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/GameFixture.h"
#include "logic/tests/MapFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int PLAYER = 1;
constexpr int SMALL_TEMPLE = 43;
constexpr int TEMPLE_X = 32;
constexpr int TEMPLE_Y = 32;
constexpr int PRESENT_X = 16;
constexpr int PRESENT_Y = 36;
constexpr uint32_t TICK_LIMIT = 12000;

// The milestones of the run: a change of one is a change of the
// simulation, to be explained where it is changed.
struct SMilestones
{
    uint32_t m_uTempleFinished = 0;
    uint32_t m_uFirstWine = 0;     // the first good on the temple's pile
    uint32_t m_uFirstMana = 0;     // the first donation credited
    uint32_t m_uTenMana = 0;
    uint32_t m_uCast = 0;          // the priest paid for the present
    uint32_t m_uPresent = 0;       // its piles lie on the ground
    std::vector<uint32_t> m_Sync;  // every tick's sync value
};

class TempleScenarioTest : public GameFixture
{
protected:
    static std::string MapSource()
    {
        std::ifstream in(std::string(KS_SOURCE_DIR) + "/data/Map/Homestead.txt");
        std::stringstream source;
        source << in.rdbuf();
        // Wine for the offering, and the priest who casts.
        source << "pile 28 30 37 8 anywhere\n"
               << "pile 29 30 37 4 anywhere\n"
               << "settler 20 30 45 1\n";
        return source.str();
    }

    int PilesAroundPresent() const
    {
        int count = 0;
        const CSpiralTable& spiral = CSpiralTable::Get();
        for (int i = 0; i <= spiral.GetRingLast(8); ++i)
        {
            const int x = PRESENT_X + spiral[i].m_cDx;
            const int y = PRESENT_Y + spiral[i].m_cDy;
            count += g_WorldManager.IsInside(x, y) && g_WorldManager.GetPileAt(x, y) != 0 ? 1 : 0;
        }
        return count;
    }

    int FindPriest() const
    {
        for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
        {
            const IEntity* e = g_pMapObjectMgr->GetEntity(id);
            if (e && !e->IsKilled() && e->GetKind() == EntityKind::SETTLER && e->GetType() == 45)
                return id;
        }
        return 0;
    }

    SMilestones Run()
    {
        SMilestones m;
        StartGame(m_Map);
        const int priest = FindPriest();
        EXPECT_GT(priest, 0);
        g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::PLACE_BUILDING, SMALL_TEMPLE,
                                                     PlayerCommand::PackPosition(TEMPLE_X, TEMPLE_Y), PLAYER));
        const int presentBefore = PilesAroundPresent();
        int lastMana = 0;
        while (m_pClock->m_uTick < TICK_LIMIT && m.m_uPresent == 0)
        {
            Tick();
            const uint32_t now = m_pClock->m_uTick;
            m.m_Sync.push_back(g_pMapObjectMgr->GetSyncValue());
            const int id = GetBuildingMgr().GetFirstBuildingId(PLAYER, SMALL_TEMPLE);
            const CBuilding* temple = GetBuilding(id);
            const auto* role = temple ? dynamic_cast<const CSmallTempleRole*>(temple->GetRole()) : nullptr;
            if (role && m.m_uTempleFinished == 0)
                m.m_uTempleFinished = now;
            const CPile* offering = role ? PileMgr::GetPile(role->GetPile()) : nullptr;
            if (offering && offering->GetAmount() > 0 && m.m_uFirstWine == 0)
                m.m_uFirstWine = now;
            const int mana = GetMagic().GetCurrentManaAmount(PLAYER);
            if (mana > lastMana)
            {
                EXPECT_EQ(mana, lastMana + 1) << "one donation at a time, tick " << now;
                if (m.m_uFirstMana == 0)
                    m.m_uFirstMana = now;
            }
            if (mana >= 10 && m.m_uTenMana == 0)
            {
                m.m_uTenMana = now;
                g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::CAST_SPELL, int32_t(0 | priest << 16),
                                                             PlayerCommand::PackPosition(PRESENT_X, PRESENT_Y),
                                                             PLAYER));
            }
            if (m.m_uTenMana != 0 && m.m_uCast == 0 && mana < lastMana)
            {
                m.m_uCast = now;
                EXPECT_EQ(lastMana - mana, 10) << "the present's base cost";
                EXPECT_EQ(GetMagic().GetSpellCost(PLAYER, 0), 12) << "raised by a quarter";
            }
            if (m.m_uCast != 0 && PilesAroundPresent() > presentBefore)
                m.m_uPresent = now;
            lastMana = mana;
        }
        EndGame();
        return m;
    }

    std::string m_Map = WriteTestMap("temple_scenario", MapSource());
};
}  // namespace

TEST_F(TempleScenarioTest, ATempleIsBuiltItsServantDonatesAndAPriestSpendsTheMana)
{
    const SMilestones m = Run();
    ASSERT_GT(m.m_uTempleFinished, 0u) << "the temple was never finished";
    ASSERT_GT(m.m_uFirstWine, m.m_uTempleFinished);
    ASSERT_GT(m.m_uFirstMana, m.m_uFirstWine) << "mana comes when the servant returns";
    ASSERT_GT(m.m_uTenMana, m.m_uFirstMana);
    ASSERT_GT(m.m_uCast, m.m_uTenMana);
    EXPECT_EQ(m.m_uPresent, m.m_uCast + CMagic::DELAY_TICKS);
    // The golden ticks of the run: the temple's materials come from the
    // map's piles, the wine from two piles three cells from the site, the
    // servant's donation takes its list's five parts, the first return of
    // a run is the first credit, and ten credits buy the present. (The
    // castle's garrison draws from the game's generator and its door guard
    // stands in the door: with them the ticks were 932, 1045, 1144, 2405
    // before the castle was manned.)
    EXPECT_EQ(m.m_uTempleFinished, 917u);
    EXPECT_EQ(m.m_uFirstWine, 1042u);
    EXPECT_EQ(m.m_uFirstMana, 1151u);
    EXPECT_EQ(m.m_uCast, 2415u);

    const SMilestones again = Run();
    EXPECT_EQ(again.m_Sync, m.m_Sync) << "two runs agree every tick";
}
