// A barracks in a running game: its sector's carriers, its piles' goods
// and the sector's order turn a carrier into a soldier.

#include "Units/Building/BarrackRole.h"
#include "Units/Settler/Settler.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "logic/tests/CommandFixture.h"

namespace
{
constexpr int BARRACKS = 24;
constexpr int SWORD = 34;
constexpr int SWORDSMAN_ORDER = 0;
// The tick the swordsman stands ready: the barracks' first update (31
// ticks), the nearest carrier's walk to its door and the change of type.
// A change of this value is a change of the simulation: say here why it
// changed.
constexpr int RECRUITED_TICK = 223;

class RecruitingTest : public CommandFixture
{
protected:
    int CountOfType(int player, int type) const
    {
        int count = 0;
        for (int id = CMapObjectMgr::PLACEHOLDER_COUNT + 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const IEntity* e = g_pMapObjectMgr->GetEntity(id);
                e && !e->IsKilled() && e->GetKind() == EntityKind::SETTLER && e->GetPlayer() == player && e->GetType() == type)
                ++count;
        return count;
    }
};
}  // namespace

TEST_F(RecruitingTest, ABarracksTurnsACarrierIntoTheOrderedSoldier)
{
    const int id = Building(BARRACKS);
    ASSERT_NE(id, 0);
    CBuilding& barracks = *GetBuilding(id);
    auto& role = dynamic_cast<CBarrackRole&>(*barracks.GetRole());
    PileMgr::GetPile(role.GetPileForGood(SWORD))->AddGoods(2);
    for (int i = 0; i < 8; ++i)
        ASSERT_NE(g_pSettlerMgr->CreateSettler(20 + i, 40, OWNER, SETTLER_CARRIER, 0), 0);
    OwnSector().SetSoldierOrder(SWORDSMAN_ORDER, 1);
    const int carriers = CountOfType(OWNER, SETTLER_CARRIER);
    int tick = 0;
    for (; tick < 2 * RECRUITED_TICK && CountOfType(OWNER, SETTLER_SWORDSMAN_01) == 0; ++tick)
        Tick();
    EXPECT_EQ(CountOfType(OWNER, SETTLER_SWORDSMAN_01), 1) << "after " << tick << " ticks";
    EXPECT_EQ(tick, RECRUITED_TICK);
    EXPECT_EQ(CountOfType(OWNER, SETTLER_CARRIER), carriers - 1);
    EXPECT_EQ(OwnSector().GetSoldierOrder(SWORDSMAN_ORDER), 0);
    EXPECT_EQ(PileMgr::GetPile(role.GetPileForGood(SWORD))->GetAmount(), 1);
    for (int i = 0; i < 100; ++i)
        Tick();
    EXPECT_EQ(CountOfType(OWNER, SETTLER_SWORDSMAN_01), 1) << "the order was for one";
}
