// The sector pages a player reads, filled from a small world whose numbers
// are known: player 1 holds two pieces of land, west and east, with player
// 2's land between; each piece is a sector of its own. The pages count the
// settlers and goods of the sector at the view only, never those of the
// player's other sector or of another player, and subtract the sector's
// carrier reserve.

#include "BaseLib/GoodTypes.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "economy/ESMgr.h"
#include "economy/EcoSector.h"
#include "logic/CommandLookups.h"
#include "logic/GameDialogRecords.h"
#include "logic/tests/FixedView.h"
#include "logic/tests/GameFixture.h"
#include "logic/tests/MapFixture.h"

#include <gtest/gtest.h>

namespace
{
constexpr int PILE_ANYWHERE = 3;


class SectorRecordsTest : public GameFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(WriteTestMap("sector_records", R"(
size 64
players 2
fill ground 16
rect owner 0 0 23 63 1
rect owner 24 0 39 63 2
rect owner 40 0 63 63 1
player 1 roman 12 32 "A"
player 2 viking 32 32 "B"
)")));
    }

    // Settlers of the type in a row from the cell eastwards.
    static void Settlers(int count, int type, int x, int y, int player = 1)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_GT(g_pSettlerMgr->CreateSettler(x + 2 * i, y, player, type, 0), 0) << "type " << type;
    }

    static void Pile(int x, int y, int good, int amount)
    {
        ASSERT_GT(g_cPileMgr.CreatePile(x, y, good, amount, PILE_ANYWHERE, 0, 0, 0, 0), 0);
    }

    const CFreeCarrierInfo& FreeCarriersAt(int x, int y)
    {
        m_View.m_iX = x;
        m_View.m_iY = y;
        CGameDialogRecords::FillFreeCarriers(&g_cInfoRecords.m_FreeCarrierInfo, 0, 0);
        return g_cInfoRecords.m_FreeCarrierInfo;
    }

    CFixedView m_View;
    TScopedService<IGameView> m_ViewSlot{&m_View};
};
}  // namespace

TEST_F(SectorRecordsTest, TheFreeCarrierPageCountsTheSectorAtTheViewOnly)
{
    const int west = CommandLookup::GetCellSector(10, 30);
    const int east = CommandLookup::GetCellSector(50, 30);
    ASSERT_NE(west, 0);
    ASSERT_NE(east, 0);
    ASSERT_NE(west, east);
    ASSERT_EQ(g_ESMgr.GetOwner(west), 1);
    ASSERT_EQ(g_ESMgr.GetOwner(east), 1);
    // West: 8 carriers, 2 diggers, 1 builder, 3 shovels. East: 3 carriers,
    // 1 digger, 2 hammers. Player 2: 4 carriers, 2 builders, 5 shovels.
    Settlers(8, SETTLER_CARRIER, 2, 10);
    Settlers(2, SETTLER_DIGGER, 2, 14);
    Settlers(1, SETTLER_BUILDER, 2, 18);
    Pile(8, 40, GOOD_SHOVEL, 3);
    Settlers(3, SETTLER_CARRIER, 44, 10);
    Settlers(1, SETTLER_DIGGER, 44, 14);
    Pile(50, 40, GOOD_HAMMER, 2);
    Settlers(4, SETTLER_CARRIER, 26, 10, 2);
    Settlers(2, SETTLER_BUILDER, 26, 14, 2);
    Pile(30, 40, GOOD_SHOVEL, 5);
    // Orders of the west sector only.
    g_ESMgr.GetSector(west)->ChangeWorkerOrder(SETTLER_DIGGER, 4);
    // The carriers a computer player keeps back besides are no part of the page.
    g_ESMgr.GetSector(west)->SetExtraCarrierReserve(3);
    ASSERT_EQ(g_ESMgr.GetSector(west)->GetCarrierReserve(), 5);
    ASSERT_EQ(g_ESMgr.GetSector(east)->GetCarrierReserve(), 5);

    struct SPage
    {
        int32_t m_iCarriers, m_iReserve, m_iFree;
        int32_t m_iDiggers, m_iShovelThere, m_iShovels;
        int32_t m_iBuilders, m_iHammerThere, m_iHammers;
    };
    const auto page = [](const CFreeCarrierInfo& r) {
        return SPage{r.m_iCarriers,           r.m_iReserve,           r.m_iFreeCarriers,
                     r.m_Diggers.m_iCount,    r.m_Diggers.m_iToolThere, r.m_Diggers.m_iToolStock,
                     r.m_Builders.m_iCount,   r.m_Builders.m_iToolThere, r.m_Builders.m_iToolStock};
    };
    struct SCase
    {
        const char* m_pWhat;
        int m_iX, m_iY;
        uint8_t m_byValid;
        SPage m_Page;
    };
    const SCase cases[] = {
        {"the west sector", 10, 30, 1, {8, 5, 3, 2, 1, 3, 1, 0, 0}},
        // The difference goes below 0 when the reserve is the larger.
        {"the east sector", 50, 30, 1, {3, 5, -2, 1, 0, 0, 0, 1, 2}},
        {"the other player's land", 30, 30, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        const CFreeCarrierInfo& r = FreeCarriersAt(c.m_iX, c.m_iY);
        EXPECT_EQ(r.m_iKind, CFreeCarrierInfo::KIND);
        EXPECT_EQ(r.m_byValid, c.m_byValid);
        const SPage got = page(r);
        EXPECT_EQ(got.m_iCarriers, c.m_Page.m_iCarriers);
        EXPECT_EQ(got.m_iReserve, c.m_Page.m_iReserve);
        EXPECT_EQ(got.m_iFree, c.m_Page.m_iFree);
        EXPECT_EQ(got.m_iDiggers, c.m_Page.m_iDiggers);
        EXPECT_EQ(got.m_iShovelThere, c.m_Page.m_iShovelThere);
        EXPECT_EQ(got.m_iShovels, c.m_Page.m_iShovels);
        EXPECT_EQ(got.m_iBuilders, c.m_Page.m_iBuilders);
        EXPECT_EQ(got.m_iHammerThere, c.m_Page.m_iHammerThere);
        EXPECT_EQ(got.m_iHammers, c.m_Page.m_iHammers);
    }
    EXPECT_EQ(FreeCarriersAt(10, 30).m_Diggers.m_iOrder, 4);
    EXPECT_EQ(FreeCarriersAt(50, 30).m_Diggers.m_iOrder, 0);
}

// The production page's carriers above the reserve never go below 0; its
// specialist counts are the player's, its tools the sector's.
TEST_F(SectorRecordsTest, TheProductionPageCountsTheSectorsToolsAndItsCarriersAboveTheReserve)
{
    constexpr int THIEF_ENTRY = 0;
    constexpr int GARDENER_ENTRY = 1;
    Settlers(8, SETTLER_CARRIER, 2, 10);
    Settlers(3, SETTLER_CARRIER, 44, 10);
    Settlers(1, SETTLER_THIEF, 2, 20);
    Settlers(1, SETTLER_THIEF, 44, 20);
    Settlers(1, SETTLER_THIEF, 26, 20, 2);
    Pile(50, 40, GOOD_SHOVEL, 2);
    struct SCase
    {
        const char* m_pWhat;
        int m_iX;
        int32_t m_iFree;
        uint8_t m_byShovelThere;
        int32_t m_iShovels;
    };
    for (const SCase& c : {SCase{"the west sector", 10, 3, 0, 0}, SCase{"the east sector", 50, 0, 1, 2}})
    {
        SCOPED_TRACE(c.m_pWhat);
        m_View.m_iX = c.m_iX;
        m_View.m_iY = 30;
        CGameDialogRecords::FillSettlerProduction(&g_cInfoRecords.m_SettlerProductionInfo, 0, 0);
        const CSettlerProductionInfo& r = g_cInfoRecords.m_SettlerProductionInfo;
        EXPECT_EQ(r.m_iKind, CSettlerProductionInfo::KIND);
        EXPECT_EQ(r.m_byValid, 1);
        EXPECT_EQ(r.m_iFreeCarriers, c.m_iFree);
        EXPECT_EQ(r.m_aEntries[THIEF_ENTRY].m_iType, SETTLER_THIEF);
        EXPECT_EQ(r.m_aEntries[THIEF_ENTRY].m_iCount, 2) << "both of the player's thieves, not the other player's";
        EXPECT_EQ(r.m_aEntries[GARDENER_ENTRY].m_byToolThere, c.m_byShovelThere);
        EXPECT_EQ(r.m_aEntries[GARDENER_ENTRY].m_iToolStock, c.m_iShovels);
    }
}
