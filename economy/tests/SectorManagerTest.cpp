// The sector manager on the tiling's reports and in chunk 180, on a small
// fixture and on a bundled map built by the tiling.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "EcoTestGame.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "WorldCore/tests/PassOnMessages.h"
#include "economy/ESMgr.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/SymbolTables.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingSymbols.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/PlayerTables.h"
#include "Units/Settler/SettlerRole.h"
#include "economy/IPlayerSectorList.h"
#include "logic/GameSession.h"
#include "logic/GameWorld.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/IGameView.h"
#include "logic/PersistentClassList.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
class SectorManagerTest : public ::testing::Test
{
protected:
    // The test's own manager takes its sectors off the players' lists, as
    // the world's does when it is torn down.
    void TearDown() override { m_pMgr->Clear(); }
    // Declared before the manager, so the world is set up first and is still standing when the
    // manager is destroyed.
    CEcoTestGame m_Game;
    std::unique_ptr<CESMgr> m_pMgr = std::make_unique<CESMgr>();
};

// Replaces the first occurrence only. A missing text fails the test but returns the input
// unchanged, so a damage test cannot pass unnoticed with undamaged text.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}
}  // namespace

TEST_F(SectorManagerTest, MergeCombinesOrdersListsAndCounters)
{
    const int a = m_pMgr->CreateSectorFor(1);
    const int b = m_pMgr->CreateSectorFor(1);
    CEcoSector& sa = *m_pMgr->GetSector(a);
    CEcoSector& sb = *m_pMgr->GetSector(b);
    // The two sectors get different orders for type 29 and equal ones for type 32. Together they
    // show that merging takes the larger order and not the sum: 3 and 7 give 7, 5 and 5 give 5.
    sa.ChangeSoldierOrder(29, 3);
    sb.ChangeSoldierOrder(29, 7);
    sa.ChangeSoldierOrder(32, 5);
    sb.ChangeSoldierOrder(32, 5);
    sb.ChangeWeaponOrder(8, 40);
    // Site counters are added up, unlike the orders: 1 + 2 urgent sites give 3.
    sb.SiteCounters().m_iUrgentSites = 2;
    sa.SiteCounters().m_iUrgentSites = 1;
    sb.SiteCounters().m_iBuildersReserved = 3;
    CSettler* carrier = m_Game.Settler(1, 4, 4);
    CSettler* builder = m_Game.Settler(3, 5, 4);
    CPile* pile = m_Game.Pile(22, 6, 4);
    sb.AddSettler(1, carrier->GetId());
    sb.AddSettler(3, builder->GetId());
    sb.AddPile(22, pile->GetId());
    // Raises the carrier count of a to 4 without any settler behind it; the carrier of b then
    // makes it 5.
    sa.ChangeSettlerAmount(1, 4);

    // The manager's steps for a merge, in order: announce the pair, move everything from b into a,
    // then delete the emptied b. Deleting b first would leave nothing to move.
    m_pMgr->SetMergePending(a, b);
    EXPECT_TRUE(m_pMgr->IsMergePending());
    m_pMgr->MergeSectors(a, b);
    m_pMgr->DeleteSectorById(b);
    EXPECT_FALSE(m_pMgr->IsMergePending());
    EXPECT_EQ(sa.GetSoldierOrder(0), 7);
    EXPECT_EQ(sa.GetSoldierOrder(3), 5);
    EXPECT_EQ(sa.GetWeaponOrders()[1], 40);
    EXPECT_EQ(sa.SiteCounters().m_iUrgentSites, 3);
    EXPECT_EQ(sa.SiteCounters().m_iBuildersReserved, 3);
    EXPECT_EQ(sa.GetFirstFreeSettler(1), carrier->GetId());
    EXPECT_EQ(sa.GetFirstFreeSettler(3), builder->GetId());
    EXPECT_EQ(sa.GetFirstPileOfGood(22), pile->GetId());
    EXPECT_EQ(sa.GetSettlerAmount(1), 5);
    EXPECT_EQ(sa.GetSettlerAmount(3), 1);
    EXPECT_TRUE(carrier->HasStateFlags(0x40));
    // The deletion of b comes last and carries its serial, the second one handed out. The merge
    // event 15 before it names the surviving sector first.
    EXPECT_EQ(m_Game.m_Session.m_Events.back(), std::make_tuple(14, 1, b, 268435457));
    EXPECT_EQ(m_Game.m_Session.m_Events[m_Game.m_Session.m_Events.size() - 2], std::make_tuple(15, 1, a, b));
}

TEST_F(SectorManagerTest, SplitCopiesSoldierAndSmithOrdersOnly)
{
    const int a = m_pMgr->CreateSectorFor(2);
    CEcoSector& sa = *m_pMgr->GetSector(a);
    sa.ChangeSoldierOrder(44, 9);
    sa.ChangeWeaponOrder(34, 100);
    sa.ChangeToolOrder(25, 12);
    // Worker orders and share production are set in a only so that their absence in b can be
    // checked below.
    sa.ChangeSettlerProduction(2, 4);
    sa.SetShareProduction(1);
    // The caller creates the new sector; SplitSector only copies into one that exists already.
    const int b = m_pMgr->CreateSectorFor(2);
    m_pMgr->SplitSector(a, b);
    const CEcoSector& sb = *m_pMgr->GetSector(b);
    EXPECT_EQ(sb.GetSoldierOrder(9), 9);
    EXPECT_EQ(sb.GetWeaponOrders()[0], 100) << "an endless order stays endless";
    EXPECT_EQ(sb.GetToolOrders()[2], 12);
    EXPECT_EQ(sb.GetWorkerOrder(2), 0);
    EXPECT_EQ(sb.GetShareProduction(), 0);
    // Both ids travel in one value, the new one in the upper 16 bits: for a = 1 and b = 2 that is
    // 131073.
    EXPECT_EQ(m_Game.m_Session.m_Events.back(), std::make_tuple(16, 2, a + 65536 * b, sb.GetSerial()));
    EXPECT_EQ(m_pMgr->GetSplits().m_iSecond, b);
}

TEST_F(SectorManagerTest, CellsBetweenPlayersMoveOnlyTheCounts)
{
    const int a = m_pMgr->CreateSectorFor(1);
    const int b = m_pMgr->CreateSectorFor(2);
    const int c = m_pMgr->CreateSectorFor(1);
    // Cell 10 goes from none to a and then to b; cell 11 goes from none to a, to c and back to
    // none. That leaves one cell in b and none in a or c.
    m_pMgr->OnCellSectorChanged(10, 0, a);
    m_pMgr->OnCellSectorChanged(11, 0, a);
    m_pMgr->OnCellSectorChanged(10, a, b);
    m_pMgr->OnCellSectorChanged(11, a, c);
    m_pMgr->OnCellSectorChanged(11, c, 0);
    EXPECT_EQ(m_pMgr->GetCellCount(a), 0);
    EXPECT_EQ(m_pMgr->GetCellCount(b), 1);
    EXPECT_EQ(m_pMgr->GetCellCount(c), 0);
    // Sector c has no cells left, so this report would take its count to -1.
    m_pMgr->OnCellSectorChanged(12, c, 0);
    EXPECT_EQ(m_pMgr->GetCellCount(c), 0) << "never below 0";
    // The first 12 is the event code, the second the cell, followed by the old and the new sector.
    EXPECT_EQ(m_Game.m_Session.m_Events.back(), std::make_tuple(12, 12, c, 0));
    // First and next walk through one player's sectors by rising id, skipping b of player 2, and
    // return 0 at the end.
    EXPECT_EQ(m_pMgr->FindFirstSectorOfPlayer(1), a);
    EXPECT_EQ(m_pMgr->FindNextSectorOfPlayer(1, a), c);
    EXPECT_EQ(m_pMgr->FindNextSectorOfPlayer(1, c), 0);
    EXPECT_EQ(m_pMgr->FindFirstSectorOfPlayer(3), 0);
}

TEST_F(SectorManagerTest, CommandsReachOnlyTheIssuersSector)
{
    const int a = m_pMgr->CreateSectorFor(1);
    CEcoSector& sa = *m_pMgr->GetSector(a);
    sa.ChangeSettlerAmount(1, 50);
    // The second argument packs the sector into the upper 16 bits and the settler type into the
    // lower ones; the third is the change. The reserve starts at 5, so the accepted command brings
    // 5 + 10 = 15.
    m_pMgr->ChangeSettlerProduction(2, a << 16 | 1, 10);
    EXPECT_EQ(sa.GetCarrierReserve(), 5) << "a foreign player's command";
    m_pMgr->ChangeSettlerProduction(1, a << 16 | 1, 10);
    EXPECT_EQ(sa.GetCarrierReserve(), 15);
    m_pMgr->ChangeSettlerProduction(1, (a + 1) << 16 | 1, 10);
    EXPECT_EQ(sa.GetCarrierReserve(), 15) << "no such sector";
    // The starting shares are read first, so the expectations hold whatever values the
    // configuration supplies.
    CBuildingSupplyPriority::SConsumer before[8], pairs[8];
    ASSERT_EQ(sa.GetSupplyPriority().GetConsumersOfGood(10, before, 8), 4);
    // The good and the building type share one argument, the sector and the delta the other. The
    // delta is a signed byte: 0xF6 is 246, and 246 - 256 = -10.
    m_pMgr->ChangeBuildingSupplyPriority(1, 10 << 16 | 22, a << 16 | 0xF6);  // delta -10 as a byte
    m_pMgr->ChangeBuildingSupplyPriority(1, 10 << 16 | 21, a << 16 | 30);
    // The same command from player 2 must be ignored; otherwise type 21 would gain 60 instead of
    // 30.
    m_pMgr->ChangeBuildingSupplyPriority(2, 10 << 16 | 21, a << 16 | 30);
    ASSERT_EQ(sa.GetSupplyPriority().GetConsumersOfGood(10, pairs, 8), 4);
    EXPECT_EQ(pairs[2].m_iShare, std::min(before[2].m_iShare + 30, 100));
    EXPECT_EQ(pairs[3].m_iShare, std::max(before[3].m_iShare - 10, 0));
    // This command carries no player. Good 32 moves up from place 2 to 1.
    m_pMgr->ChangeTransportPriority(32, -1, a);
    EXPECT_EQ(sa.GetTransportPriority().GetPosition(32), 1);
    m_pMgr->ChangeSpecialistOrder(1, a << 16 | 48, 3);
    EXPECT_EQ(sa.GetSpecialistOrder(48), 3);
}

// The smith commands name a building: its flag's sector of the issuing
// player takes the order; only a standing smith of the production kind
// takes one.
TEST_F(SectorManagerTest, SmithCommandsReachTheSectorOfTheBuildingsFlag)
{
    constexpr int HAMMER = 18;
    constexpr int SWORD = 34;
    const int a = m_pMgr->CreateSectorFor(1);
    // The manager under test finds a building's sector through the tiling, which knows the ids of
    // the world and not those of this manager. The commands reach sector a only because both ids
    // are equal, so the test stops here if they differ.
    ASSERT_EQ(a, g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(30, 30))) << "the land's sector id";
    CEcoSector& sector = *m_pMgr->GetSector(a);
    const int toolsmith = m_Game.Building(21, 30, 30)->GetId();
    const int weaponsmith = m_Game.Building(22, 40, 30)->GetId();
    const int residence = m_Game.Building(40, 50, 30)->GetId();
    const int crushed = m_Game.Building(21, 60, 30)->GetId();
    // The building keeps its id but no longer stands, which is the state the "crushed" cases need.
    GetBuilding(crushed)->Crush();
    struct SCase
    {
        const char* m_pWhat;
        int m_iPlayer, m_iBuilding, m_iGood;
        std::vector<uint8_t> m_Tools, m_Weapons;
    };
    // All cases work on the same sector, so the expected orders are running totals. Only the first
    // and the third change anything: the hammer is the second tool and the sword the first weapon,
    // and each gets 10. The remaining rows repeat the last state.
    const SCase cases[] = {
        {"the toolsmith", 1, toolsmith, HAMMER, {0, 10, 0}, {0, 0, 0}},
        {"another player's command", 2, toolsmith, HAMMER, {0, 10, 0}, {0, 0, 0}},
        {"the weaponsmith", 1, weaponsmith, SWORD, {0, 10, 0}, {10, 0, 0}},
        {"a residence", 1, residence, HAMMER, {0, 10, 0}, {10, 0, 0}},
        {"a crushed smith", 1, crushed, HAMMER, {0, 10, 0}, {10, 0, 0}},
        {"no building", 1, 0, HAMMER, {0, 10, 0}, {10, 0, 0}},
    };
    for (const SCase& c : cases)
    {
        m_pMgr->ChangeSmithOrder(c.m_iPlayer, c.m_iBuilding << 16 | c.m_iGood, 10);
        EXPECT_EQ(sector.GetToolOrders(), c.m_Tools) << c.m_pWhat;
        EXPECT_EQ(sector.GetWeaponOrders(), c.m_Weapons) << c.m_pWhat;
    }
    m_pMgr->SetWeaponShares(2, weaponsmith, 0x00102030);
    EXPECT_EQ(sector.GetWeaponShare(0), 34) << "another player's shares";
    // The shares are packed one per byte with the first weapon in the lowest: 0x00102030 gives it
    // 0x30, which is 48.
    m_pMgr->SetWeaponShares(1, residence, 0x00102030);
    EXPECT_EQ(sector.GetWeaponShare(0), 0x30) << "any standing building names its sector";
    // Tried before the switch is turned on, so that a crushed building wrongly accepted would show
    // as 100 instead of 0.
    m_pMgr->SetShareProduction(1, crushed, 1);
    EXPECT_EQ(sector.GetShareProduction(), 0);
    m_pMgr->SetShareProduction(1, toolsmith, 1);
    // The command's value 1 means on, and the sector reports it as 100.
    EXPECT_EQ(sector.GetShareProduction(), 100);
}

TEST_F(SectorManagerTest, HousingBalanceSendsSurplusCarriersInactive)
{
    for (int i = 0; i < 5; ++i)
        m_Game.Settler(1, 10 + i, 40);
    // The base capacity is set while only the first five carriers exist. The 19 made after this
    // call do not raise it, and that creates the surplus.
    m_pMgr->InitPlayerBaseCapacity();  // 20
    const int a = m_pMgr->CreateSectorFor(1);
    const int b = m_pMgr->CreateSectorFor(1);
    int ids[4];
    for (int i = 0; i < 4; ++i)
    {
        // The first two carriers go to sector a, the other two to b, to show from which sector
        // each one is taken.
        ids[i] = m_Game.Settler(1, 5 + i, 5)->GetId();
        m_pMgr->GetSector(i < 2 ? a : b)->AddSettler(1, ids[i]);
    }
    // An id without a settler still takes a place in the list and is counted until the balance
    // drops it.
    m_pMgr->AddInactiveSettler(1, 999);  // no settler
    for (int i = 0; i < 15; ++i)
        m_Game.Settler(1, 10 + i, 42);
    // The balance runs on every 32nd update. After 31 the list still holds only the id 999; one
    // more update balances and sets the tick counter back to 0.
    for (int tick = 0; tick < 31; ++tick)
        m_pMgr->LogicUpdate();
    EXPECT_EQ(m_pMgr->GetInactiveSettlerCount(1), 1);
    m_pMgr->LogicUpdate();
    EXPECT_EQ(m_pMgr->GetBalanceTicks(), 0);
    // 24 carriers, 1 listed inactive, capacity 20: three go, a first.
    EXPECT_EQ(m_pMgr->GetInactiveSettlers(1), (std::vector<uint16_t>{999, uint16_t(ids[1]), uint16_t(ids[3]),
                                                                      uint16_t(ids[0])}));
    // A reference to the queue itself, so the second event further down shows up in it without
    // another look-up.
    const CEntityEventQueue& told = SettlerWorld::LookUpSettler(ids[0])->GetEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].m_iType, SettlerEvent::HOUSING);
    EXPECT_EQ(told[0].m_aiArgs[1], 1) << "inactive";
    EXPECT_TRUE(SettlerWorld::LookUpSettler(ids[2])->GetEvents().empty()) << "the one that stays active";
    m_Game.Building(40, 60, 60);  // a small residence: ten beds for Romans
    // Called directly instead of waiting 32 updates. Capacity is now 20 + 10 = 30 for 24 carriers,
    // so everyone comes back.
    m_pMgr->BalanceSettlersToCapacity();
    EXPECT_EQ(m_pMgr->GetInactiveSettlerCount(1), 0) << "room for all; the stale id is dropped";
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].m_aiArgs[1], 0) << "active again";
    // The list is empty by now and player 0 has no sectors here; both calls only have to return
    // without doing harm.
    m_pMgr->RemoveInactiveSettler(1, ids[0]);
    m_pMgr->RemoveInactiveSettler(0, ids[0]);
}

// A settler on a cell that changes sector takes its count and its
// conversion along; a fleeing settler counts in no sector.
TEST_F(SectorManagerTest, ASettlerOnAChangingCellTakesItsCountAndConversionAlong)
{
    const int a = m_pMgr->CreateSectorFor(1);
    const int b = m_pMgr->CreateSectorFor(1);
    CEcoSector& sa = *m_pMgr->GetSector(a);
    CEcoSector& sb = *m_pMgr->GetSector(b);
    CSettler* carrier = m_Game.Settler(1, 20, 20);
    CSettler* converting = m_Game.Settler(1, 22, 20);
    CSettler* fleeing = m_Game.Settler(1, CEcoTestGame::EAST_STRIP + 10, 20);  // on player 2's land
    // The test depends on this role, which the settler has from standing on another player's land;
    // without it the counts below would mean something else.
    ASSERT_EQ(fleeing->GetRole()->GetRoleType(), RoleKind::FLEE);
    for (const CSettler* settler : {carrier, converting, fleeing})
        sa.AddSettler(1, settler->GetId());
    // The settler stays a carrier in the count of type 1 while the sector and its role both note
    // the change to type 3.
    sa.StartSettlerConversion(converting->GetId(), 3);
    ASSERT_EQ(sa.GetSettlerAmount(1), 3);
    // The manager looks for settlers on the reported cell, so each report has to use the cell
    // where the settler really stands.
    const auto cell = [](const CSettler* settler) { return g_WorldManager.GetCellIndex(settler->GetX(), settler->GetY()); };

    m_pMgr->OnCellSectorChanged(cell(carrier), a, b);
    EXPECT_EQ(sa.GetSettlerAmount(1), 2);
    EXPECT_EQ(sb.GetSettlerAmount(1), 1);
    EXPECT_EQ(sb.GetFirstFreeSettler(1), carrier->GetId());
    // The count and the free list part ways here: a keeps counting the fleeing settler, but b
    // holds it on its free list. The later expectations for a and b include this difference.
    m_pMgr->OnCellSectorChanged(cell(fleeing), a, b);
    EXPECT_EQ(sa.GetSettlerAmount(1), 2) << "a fleeing settler's count stays where it was";
    EXPECT_EQ(sb.GetSettlerAmount(1), 1);
    EXPECT_EQ(sb.GetFirstFreeSettler(1), fleeing->GetId()) << "but it moves to the free list";
    m_pMgr->OnCellSectorChanged(cell(converting), a, b);
    // The one left in a's count is the fleeing settler, who is no longer on its cells.
    EXPECT_EQ(sa.GetSettlerAmount(1), 1);
    EXPECT_EQ(sb.GetSettlerAmount(1), 2);
    EXPECT_EQ(sa.GetConversions(), 0);
    EXPECT_EQ(sb.GetConversions(), 1);

    // Off into no sector: the count goes, and so does the conversion.
    m_pMgr->OnCellSectorChanged(cell(converting), b, 0);
    EXPECT_EQ(sb.GetSettlerAmount(1), 1);
    EXPECT_EQ(sb.GetConversions(), 0);
    // The settler's own role must forget the conversion too, or it would go on waiting for a
    // change that no sector counts any more.
    EXPECT_EQ(converting->GetRole()->GetConversionType(), 0);
    m_pMgr->OnCellSectorChanged(cell(fleeing), b, 0);
    EXPECT_EQ(sb.GetSettlerAmount(1), 1);
    EXPECT_EQ(sb.GetFirstFreeSettler(1), carrier->GetId()) << "the fleeing settler left the free list";
}

TEST_F(SectorManagerTest, ChunkRefusesDamageBeforeChangingAnything)
{
    // With the map gone no reference cell leads to a sector, which the successful load below
    // relies on.
    CGameWorld::FreeWorldMap();
    m_pMgr->CreateSectorFor(1);
    m_pMgr->InitPlayerBaseCapacity();
    m_pMgr->AddInactiveSettler(2, 77);
    const std::string text = m_pMgr->StoreText();
    ASSERT_EQ(text.substr(0, 3), " 3 ");
    // The text starts with version 3. Cutting off its three characters and putting another number
    // in front damages the version and nothing else; the older and the newer one are both refused.
    EXPECT_THROW(m_pMgr->LoadText(" 2 " + text.substr(3)), CKZInvalidMapException);
    EXPECT_THROW(m_pMgr->LoadText(" 4 " + text.substr(3)), CKZInvalidMapException);
    EXPECT_THROW(m_pMgr->LoadText(text.substr(0, text.find(" -823895864 "))), CKZInvalidMapException);
    // Counted around the load to show that the pile named by the false class id was not even built
    // before the chunk was refused.
    const int piles = g_cPileMgr.GetPileCount();
    EXPECT_THROW(m_pMgr->LoadText(Replace(text, " 66 ", " 3 ")), CKZInvalidMapException) << "a pile's class id";
    EXPECT_EQ(g_cPileMgr.GetPileCount(), piles);
    EXPECT_EQ(m_pMgr->GetSectorCount(), 1) << "a refused chunk changes nothing";

    // Without a map the reference cells name no sector: the sector is
    // discarded, the rest loads.
    m_pMgr->LoadText(text);
    EXPECT_EQ(m_pMgr->GetSectorCount(), 0);
    // The next serial comes from the chunk although its only sector was discarded, so a serial
    // once handed out is not used again.
    EXPECT_EQ(m_pMgr->GetNextSerial(), 268435457);
    EXPECT_EQ(m_pMgr->GetInactiveSettlers(2), (std::vector<uint16_t>{77}));
    EXPECT_EQ(m_pMgr->GetPlayerBaseCapacity(1), 10);

    // Nine lists, one per player number from 0: empty, empty, then one id, 77, for player 2.
    const std::string lists = " 9  0  0  1  77 ";
    const std::string capacities = " 4  9  0 ";
    // Twelve capacities instead of nine, with 5, 6 and 7 as the surplus values just before the
    // lists. They must be read and dropped: leaving them in the stream would shift the lists, and
    // player 2 would lose 77.
    const std::string twelve = Replace(Replace(text, capacities, " 4  12  0 "), lists, " 5  6  7 " + lists);
    m_pMgr->LoadText(twelve);
    EXPECT_EQ(m_pMgr->GetPlayerBaseCapacity(8), 10);
    EXPECT_EQ(m_pMgr->GetInactiveSettlers(2), (std::vector<uint16_t>{77}));
    // Player 2 now announces three ids: 77, 0 and 65535. Only 77 stays in the list.
    m_pMgr->LoadText(Replace(text, lists, " 9  0  0  3  77  0  65535  78 "));
    EXPECT_EQ(m_pMgr->GetInactiveSettlers(2), (std::vector<uint16_t>{77})) << "a broken list keeps what was read";
    const std::string head = " 3  0  1  1  1  268435457 ";
    // Two numbers in the chunk's head become 99999, far past the table. The load is not refused;
    // the values end up inside the table's range, with 16383 as the highest id.
    m_pMgr->LoadText(Replace(text, head, " 3  0  99999  1  99999  268435457 "));
    EXPECT_EQ(m_pMgr->GetSearchStart(), 1);
    EXPECT_EQ(m_pMgr->GetHighestIdEver(), 16383);
}

// A bundled map: the tiling makes one sector per player; chunk 180 gives
// every sector back its id through the tile of its reference cell.
class SectorChunkMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE));
        // Installed after the world is created and before the map is built, so the session is in
        // place when the tiling makes the sectors.
        m_Session.Install();
        const CMapSource map = CMapSource::ParseFile(std::string(KS_SOURCE_DIR "/data/Map/TestSmall.txt"));
        // Both chunks are kept in named variables because FromChunks gets only pointers and sizes;
        // the data must live until the call is done.
        const auto land = map.GetLandscapeChunk();
        const auto objects = map.GetObjectChunk();
        CGameWorld::BuildNewWorld(
            SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size()));
    }
    void TearDown() override { CGameWorld::Destroy(); }
    CEcoTestSession m_Session;
};

TEST_F(SectorChunkMapTest, StoreLoadGivesTheSameSectorsUnderTheirIds)
{
    ASSERT_EQ(g_ESMgr.GetSectorCount(), 2);
    const int second = g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(50, 54));
    ASSERT_NE(second, 0);
    // An order that a new sector would not have, so the check after loading proves that the value
    // came from the chunk.
    g_ESMgr.GetSector(second)->ChangeSoldierOrder(30, 44);
    const int cells = g_ESMgr.GetCellCount(second);
    const std::string text = g_ESMgr.StoreText();
    // The reference cell serves the stored text only; after storing, the sector holds none.
    EXPECT_EQ(g_ESMgr.GetSector(second)->GetReferenceCell(), -1);

    // Clears the sectors but leaves the map and its tiling standing, which the load needs to find
    // the tile of every reference cell.
    g_ESMgr.Clear();
    g_ESMgr.LoadText(text);
    ASSERT_EQ(g_ESMgr.GetSectorCount(), 2);
    EXPECT_EQ(g_ESMgr.GetOwner(second), 2);
    EXPECT_EQ(g_ESMgr.GetCellCount(second), cells);
    EXPECT_EQ(g_ESMgr.GetSector(second)->GetSoldierOrder(1), 44);
    EXPECT_EQ(g_ESMgr.StoreText(), text);

    // The same sector twice is a damaged chunk.
    const size_t first = text.find(" 66 ");
    // Cuts out the first sector's record: it runs from its class id 66 through its closing number,
    // whose ten digits and two blanks are the 12 characters added.
    const size_t end = text.find(" 1073196093 ", first) + 12;
    // The record is put in twice and the number of sectors goes from 2 to 3. Without the higher
    // count the text would be out of step, and the load would fail for another reason than the
    // repeated sector.
    const std::string doubled = Replace(text.substr(0, end) + text.substr(first, end - first) + text.substr(end),
                                        " 268435458  2 ", " 268435458  3 ");
    EXPECT_THROW(g_ESMgr.LoadText(doubled), CKZInvalidMapException);
    EXPECT_EQ(g_ESMgr.StoreText(), text);
}

// What the piles report of their goods the sector counts first; then its
// player's statistics hear of it, a loss at most what they hold.
TEST_F(SectorManagerTest, APilesGoodsCountInItsSectorAndThenInItsPlayersStatistics)
{
    class CStatisticProbe final : public IStatistic
    {
    public:
        explicit CStatisticProbe(const CEcoSector& sector) : m_Sector(sector) {}
        void AddGoods(int player, int good, int amount) override { Record("add", player, good, amount); }
        void RemoveGoods(int player, int good, int amount) override { Record("remove", player, good, amount); }
        void AddGoodsProduced(int, int, int) override {}
        void CountSettlerMade(int, int) override {}
        void AddBuildings(int, int, int) override {}
        void RemoveBuildings(int, int, int) override {}
        void CountBuildingBuilt(int, int, int) override {}
        void CountSettlerKill(int, int, int) override {}
        void CountVehicleKill(int, int, int) override {}
        std::vector<std::string> m_Calls;

    private:
        // With the sector's count at the time of the call.
        void Record(const char* what, int player, int good, int amount)
        {
            m_Calls.push_back(std::string(what) + " " + std::to_string(player) + " " + std::to_string(good) + " " +
                              std::to_string(amount) + " (" + std::to_string(m_Sector.GetGoodAmount(good, 0)) + ")");
        }
        const CEcoSector& m_Sector;
    };
    // Used as a player number here, not as a people.
    constexpr int VIKING = 3;
    constexpr int LOG = 22;
    const int a = m_pMgr->CreateSectorFor(VIKING);
    CStatisticProbe statistics(*m_pMgr->GetSector(a));
    TScopedService<IStatistic> slot(&statistics);
    // Called through the interface, as the piles do it.
    IEcoSectorService& port = *m_pMgr;
    port.ChangeGoodAmount(a, LOG, 7);
    port.ChangeGoodAmount(a, LOG, -2);
    port.ChangeGoodAmount(a, LOG, 0);
    port.ChangeGoodAmount(a + 1, LOG, 4);  // no such sector: nobody's goods
    // The number in brackets is the sector's count during the call: 7 after the first change and 5
    // after the second, so the sector was updated before the statistics heard of it. A loss is
    // reported as a positive amount, and a change by 0 is not reported at all. For the unknown
    // sector the goods go to player 0 and the count stays 5.
    EXPECT_EQ(statistics.m_Calls, (std::vector<std::string>{"add 3 22 7 (7)", "remove 3 22 2 (5)", "add 0 22 4 (5)"}));
}

// A pile on a cell that changes sector takes its goods along, through the
// sector service that the piles call.
TEST_F(SectorManagerTest, PileOnAChangingCellMovesItsGoods)
{
    // The pile has to be found by its cell, so this test needs a real map, if a blank one.
    CGameWorld::BuildNewWorld(SWorldMap::Blank(32));
    // For this test the piles report to the manager under test, so the amounts below arise from
    // their calls.
    TScopedService<IEcoSectorService> service(m_pMgr.get());
    const int a = m_pMgr->CreateSectorFor(1);
    const int b = m_pMgr->CreateSectorFor(1);
    const int foreign = m_pMgr->CreateSectorFor(2);
    CPile* pile = m_Game.Pile(22, 5, 5, 3);
    const int cell = g_WorldManager.GetCellIndex(5, 5);
    // If the pile did not stand on this cell, the reports below would move nothing and the zero
    // amounts would prove little.
    ASSERT_EQ(g_WorldManager.GetPileAt(cell), pile->GetId());
    m_pMgr->OnCellSectorChanged(cell, 0, a);
    EXPECT_EQ(m_pMgr->GetSector(a)->GetGoodAmount(22, 0), 3);
    m_pMgr->OnCellSectorChanged(cell, a, b);
    EXPECT_EQ(m_pMgr->GetSector(a)->GetGoodAmount(22, 0), 0);
    EXPECT_EQ(m_pMgr->GetSector(b)->GetGoodAmount(22, 0), 3);
    m_pMgr->OnCellSectorChanged(cell, b, foreign);
    EXPECT_EQ(m_pMgr->GetSector(b)->GetGoodAmount(22, 0), 3) << "another player's sector takes no goods";
    EXPECT_EQ(m_pMgr->GetSector(foreign)->GetGoodAmount(22, 0), 0);
    // The old sector is taken from the report and not from the previous one, so b, which still
    // holds the 3 goods, can be named again.
    m_pMgr->OnCellSectorChanged(cell, b, 0);
    EXPECT_EQ(m_pMgr->GetSector(b)->GetGoodAmount(22, 0), 0);
}

TEST_F(SectorChunkMapTest, SectorNearTheViewIsTheLocalPlayers)
{
    const int first = g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(10, 10));
    const int second = g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(50, 54));
    ASSERT_NE(first, second);
    // The view lies on player 2's land, so the sector is found at the starting cell itself.
    LocalPlayer = 2;
    m_Session.m_iViewX = 50;
    m_Session.m_iViewY = 54;
    EXPECT_EQ(g_ESMgr.FindSectorNearViewPoint(), second);
    LocalPlayer = 1;
    EXPECT_EQ(g_ESMgr.FindSectorNearViewPoint(), first) << "the spiral reaches the local player's land";
    EXPECT_EQ(g_ESMgr.GetSectorNearViewPoint(), g_ESMgr.GetSector(first));
    // Player 3 owns no land on this map, so the search ends with nothing found.
    LocalPlayer = 3;
    EXPECT_EQ(g_ESMgr.FindSectorNearViewPoint(), 0);
    LocalPlayer = 1;
    m_Session.m_iViewX = 64;
    EXPECT_EQ(g_ESMgr.FindSectorNearViewPoint(), 0) << "a view off the map";
    EXPECT_EQ(g_ESMgr.GetSectorNearViewPoint(), nullptr);
}

// The players' peoples and each player's own list of sectors.
TEST(EcoPlayersTest, PeoplesAndSectorListsOfThePlayers)
{
    CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE));
    // The people is read from the player's record, so the value set here must come back from
    // GetPlayerPeople.
    g_aPlayerRecords[2].m_iRace = 2;
    LocalPlayer = 2;
    EXPECT_EQ(GetPlayerPeople(2), 2);
    // Players are numbered from 1; the numbers 0 and 9 lie outside and belong to no people.
    EXPECT_EQ(GetPlayerPeople(0), -1);
    EXPECT_EQ(GetPlayerPeople(9), -1);
    const int a = g_ESMgr.CreateSectorFor(2);
    g_ESMgr.CreateSectorFor(1);
    const int c = g_ESMgr.CreateSectorFor(2);
    // The list follows the order of creation and leaves out the sector made for player 1 in
    // between.
    EXPECT_EQ(Service<IPlayerSectorList>().GetSectors(2), (std::vector<int>{a, c})) << "the player's own list";
    CGameWorld::Destroy();
}

namespace
{
// The computer players as the program installs them: the events they hear.
class CHearingAI final : public IComputerPlayerSteps
{
public:
    void Init() override {}
    void ResetAfterMap() override {}
    void Update() override {}
    void ActivatePlayer(int) override {}
    void SetAIPlayerLevel(int, int) override {}
    void Done() override {}
    // The only call that matters here; the arguments are kept unchanged and in the order in which
    // they arrive.
    void OnEvent(int code, int player, int id, int value) override { m_Heard.push_back({code, player, id, value}); }
    bool GetAIFlag() const override { return false; }
    int GetAIPlayerLevel(int) const override { return 0; }
    std::vector<std::tuple<int, int, int, int>> m_Heard;
};

// A view on one map cell.
class CCellView final : public IGameView
{
public:
    bool AcceptsInput() const override { return false; }
    int GetCursorShape() const override { return 0; }
    void SetCursorShape(int) override {}
    bool GetViewMapPosition(int& x, int& y) const override
    {
        x = 50;
        y = 54;
        return true;
    }
    void ChangePlaylist(int) override {}
    void SoundTick() override {}
    void RefreshMinimap() override {}
};
}  // namespace

// The sectors' news reach the computer players and the view's cell reaches
// the sectors through the game's own services, as a game's world installs
// them (a world without the buildings' data installs no session).
TEST(EcoSessionTest, TheGameSessionHearsTheSectorsAndShowsTheView)
{
    CHearingAI ai;
    CCellView view;
    TScopedService<IComputerPlayerSteps> aiSlot(&ai);
    TScopedService<IGameView> viewSlot(&view);
    // The test installs the real session itself and does so before the world is created, so that
    // the sector events pass through it to the computer players. The probes stand above the slots
    // and therefore outlive them.
    TScopedService<IGameSession> sessionSlot(&GetGameSession());
    CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE));
    const int a = g_ESMgr.CreateSectorFor(2);
    // Read before the deletion, because the sector is gone afterwards and both events are expected
    // to carry this serial.
    const int serial = g_ESMgr.GetSector(a)->GetSerial();
    g_ESMgr.DeleteSectorById(a);
    ASSERT_GE(ai.m_Heard.size(), 2u);
    EXPECT_EQ(ai.m_Heard[ai.m_Heard.size() - 2], std::make_tuple(13, 2, a, serial));
    EXPECT_EQ(ai.m_Heard.back(), std::make_tuple(14, 2, a, serial));
    int x = 0, y = 0;
    EXPECT_TRUE(Service<IGameSelection>().GetViewMapPosition(x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(50, 54));
    CGameWorld::Destroy();
}

// Outside a running world, too, only sectors may be built from chunk 180:
// another class id is damage, not an object of that class.
TEST(SectorChunkClassTest, AnotherClassIdIsRefusedUnbuilt)
{
    RegisterPersistentClasses();
    CESMgr mgr;
    mgr.CreateSectorFor(1);
    const std::string text = mgr.StoreText();
    // A sector has class id 66. The list mixes ids of other stored classes, such as 3 for a pile
    // and 67 for a transport priority, with 0 and 9999. Each must be refused, whether it could be
    // built or not.
    for (const char* classId : {" 3 ", " 2 ", " 65 ", " 67 ", " 0 ", " 9999 "})
        EXPECT_THROW(mgr.LoadText(Replace(text, " 66 ", classId)), CKZInvalidMapException) << classId;
    EXPECT_EQ(mgr.GetSectorCount(), 1);
}

// A new sector takes its weapon and tool goods from the smiths' production
// piles (pile kind 0) in the building data, in the data's order; a people
// without smith records has none.
TEST(EcoPlayersTest, SmithGoodsFromTheBuildingData)
{
    // Builds one pile record. Kind 0 marks a production pile; the smiths' input goods get kind 1
    // and must not turn up among the products.
    const auto entry = [](const char* good, int kind) {
        return std::string("<pile><good>") + good + "</good><type>" + std::to_string(kind) + "</type></pile>";
    };
    const std::string info = "<buildingInfo><people id=\"RACE_ROMAN\">"
                             "<building id=\"BUILDING_WEAPONSMITH\"><pileNumber>5</pileNumber>" +
                             entry("GOOD_IRONBAR", 1) + entry("GOOD_SWORD", 0) + entry("GOOD_COAL", 1) +
                             entry("GOOD_BOW", 0) + entry("GOOD_ARMOR", 0) +
                             "</building><building id=\"BUILDING_TOOLSMITH\"><pileNumber>2</pileNumber>" +
                             entry("GOOD_SAW", 0) + entry("GOOD_IRONBAR", 1) + "</building></people></buildingInfo>";
    IConfigManager& config = *CConfigManager::GetInstance();
    // The building data names goods and buildings by symbol, so the symbols have to be known
    // before the text is loaded.
    config.AddDefines(g_aGoodDefines, GOOD_DEFINE_COUNT);
    AddBuildingDefines(config);
    BuildingInfoTable::Get().LoadFromText(info, "<buildingTrigger></buildingTrigger>");
    ASSERT_TRUE(BuildingInfoTable::Get().IsLoaded());
    CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE));
    // The peoples must be set before the sectors are created, since a sector takes its smith goods
    // at creation.
    g_aPlayerRecords[1].m_iRace = 0;
    g_aPlayerRecords[2].m_iRace = 1;
    const CEcoSector& sector = *g_ESMgr.GetSector(g_ESMgr.CreateSectorFor(1));
    // Of the five weaponsmith piles only sword, bow and armor have kind 0. They give 34, 8 and 3
    // in the order of the data, while iron and coal are left out.
    EXPECT_EQ(sector.GetWeaponGoods(), (std::vector<uint8_t>{34, 8, 3}));
    EXPECT_EQ(sector.GetWeaponShare(0), 34);
    EXPECT_EQ(sector.GetToolGoods(), (std::vector<uint8_t>{28}));
    const CEcoSector& viking = *g_ESMgr.GetSector(g_ESMgr.CreateSectorFor(2));
    EXPECT_TRUE(viking.GetWeaponGoods().empty()) << "no Viking record";
    EXPECT_TRUE(viking.GetToolGoods().empty());
    EXPECT_EQ(g_ESMgr.GetPlayerSettlerCapacity(1), g_ESMgr.GetPlayerBaseCapacity(1)) << "no residence stands";
    CGameWorld::Destroy();
    // The building data is shared by the whole program; clearing it keeps these two smiths out of
    // later tests.
    BuildingInfoTable::Get().Clear();
}

namespace
{
// The dialog events the sector manager's fills send: (event, kind).
class CRecordedDialogs final : public CPassOnMessages
{
public:
    void Publish(uint32_t event, const CInfoExchange& record) override
    {
        // Takes the kind from the record at the moment of sending, so the fill must have set it
        // before it publishes.
        m_Events.push_back({int(event), record.m_iKind});
    }
    std::vector<std::array<int, 2>> m_Events;
};
}  // namespace

// The goods statistic shows the sector near the view in sector mode and the
// player's goods as handed over otherwise; the last slot stays empty.
TEST_F(SectorChunkMapTest, GoodsStatisticShowsTheSectorOrThePlayer)
{
    CRecordedDialogs dialogs;
    TScopedService<IGameMessages> published(&dialogs);
    const int second = g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(50, 54));
    LocalPlayer = 2;
    m_Session.m_iViewX = 50;
    m_Session.m_iViewY = 54;
    g_ESMgr.GetSector(second)->ChangeGoodAmount(22, 7);
    // The expected amount is read from the sector and not assumed to be 7, as the map's own goods
    // may count as well.
    const int held = g_ESMgr.GetSector(second)->GetGoodAmount(22, 2);
    ASSERT_GT(held, 0);
    CGoodsStatisticInfo record;
    std::array<int32_t, 38> player{};
    player[22] = 91;
    player[37] = 5;
    // The first flag chooses the event, 602 for false and 604 for true; the second chooses the
    // sector's amounts over the player's.
    g_ESMgr.FillGoodsStatisticInfo(record, false, true, player);
    EXPECT_EQ(record.m_iKind, CGoodsStatisticInfo::KIND);
    EXPECT_EQ(record.m_bySectorMode, 1);
    // Goods start at 1 and slots at 0, so good 22 stands in slot 21 and good 37 in slot 36. That
    // leaves slot 37 without a good.
    EXPECT_EQ(record.m_aSlots[21].m_iGood, 22);
    EXPECT_EQ(record.m_aSlots[21].m_iAmount, held);
    g_ESMgr.FillGoodsStatisticInfo(record, true, false, player);
    EXPECT_EQ(record.m_bySectorMode, 0);
    EXPECT_EQ(record.m_aSlots[21].m_iAmount, 91);
    EXPECT_EQ(record.m_aSlots[36].m_iGood, 37);
    EXPECT_EQ(record.m_aSlots[36].m_iAmount, 5);
    EXPECT_EQ(record.m_aSlots[37].m_iGood, 0);
    m_Session.m_iViewX = 64;  // off the map: no sector, nothing counted
    g_ESMgr.FillGoodsStatisticInfo(record, true, true, player);
    EXPECT_EQ(record.m_aSlots[21].m_iAmount, 0);
    EXPECT_EQ(dialogs.m_Events, (std::vector<std::array<int, 2>>{{602, 32}, {604, 32}, {604, 32}}));
}

// The transport priority lists the sector's goods in carrying order, at
// most 30; without a sector near the view it is marked invalid and empty.
TEST_F(SectorChunkMapTest, TransportPriorityListsTheSectorsOrder)
{
    CRecordedDialogs dialogs;
    TScopedService<IGameMessages> published(&dialogs);
    const int second = g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(50, 54));
    LocalPlayer = 2;
    m_Session.m_iViewX = 50;
    m_Session.m_iViewY = 54;
    CTransportpriorityInfo record;
    g_ESMgr.FillTransportPriorityInfo(record, false);
    EXPECT_EQ(record.m_iKind, CTransportpriorityInfo::KIND);
    EXPECT_EQ(record.m_byValid, 1);
    int32_t order[CTransportpriorityInfo::GOODS] = {};
    // Asks the sector directly, with the same limit as the record, so the comparison holds for any
    // configured order.
    const int count = g_ESMgr.GetSector(second)->GetTransportPriority().GetOrder(order, CTransportpriorityInfo::GOODS);
    ASSERT_GT(count, 1);
    EXPECT_EQ(record.m_iCount, count);
    EXPECT_TRUE(std::equal(order, order + count, record.m_aiGoods));
    // Player 3 has no sector. The record is used again with the old goods still in it, so the fill
    // has to empty it and not just mark it invalid.
    LocalPlayer = 3;
    g_ESMgr.FillTransportPriorityInfo(record, true);
    EXPECT_EQ(record.m_byValid, 0);
    EXPECT_EQ(record.m_iCount, 0);
    EXPECT_EQ(record.m_aiGoods[0], 0);
    EXPECT_EQ(dialogs.m_Events, (std::vector<std::array<int, 2>>{{602, 33}, {604, 33}}));
}

// The good distribution sends only when the sector near the view changed
// since its last fill; no sector of the local player shows no entries.
TEST_F(SectorChunkMapTest, GoodDistributionSendsOnlyForAnotherSector)
{
    CRecordedDialogs dialogs;
    TScopedService<IGameMessages> published(&dialogs);
    const int second = g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(50, 54));
    LocalPlayer = 2;
    m_Session.m_iViewX = 50;
    m_Session.m_iViewY = 54;
    g_aPlayerRecords[2].m_iRace = 1;
    CGoodDistributionInfo record;
    // The good is an input: the caller picks it, and the fill lists that good's consumers.
    record.m_iGood = 9;  // bread, which five mines take
    CBuildingSupplyPriority::SConsumer consumers[CGoodDistributionInfo::ENTRIES];
    const int count = g_ESMgr.GetSector(second)->GetSupplyPriority().GetConsumersOfGood(9, consumers,
                                                                                       CGoodDistributionInfo::ENTRIES);
    ASSERT_EQ(count, 5);
    g_ESMgr.FillGoodDistributionInfo(record);
    EXPECT_EQ(record.m_iKind, CGoodDistributionInfo::KIND);
    EXPECT_EQ(record.m_iPeople, 1);
    EXPECT_EQ(record.m_iShownSector, second);
    EXPECT_EQ(record.m_iCount, count);
    EXPECT_EQ(record.m_aEntries[0].m_iBuildingType, consumers[0].m_iBuildingType);
    EXPECT_EQ(record.m_aEntries[0].m_iShare, consumers[0].m_iShare);
    EXPECT_EQ(record.m_aEntries[4].m_iBuildingType, consumers[4].m_iBuildingType);
    // The record itself remembers the shown sector, so using the same one again is what keeps the
    // second fill quiet.
    g_ESMgr.FillGoodDistributionInfo(record);  // the same sector: nothing sent
    EXPECT_EQ(dialogs.m_Events.size(), 1u);
    LocalPlayer = 3;
    g_ESMgr.FillGoodDistributionInfo(record);
    // No sector counts as a change from the one shown before, so this fill sends the second event.
    EXPECT_EQ(record.m_iShownSector, CGoodDistributionInfo::NO_SECTOR);
    EXPECT_EQ(record.m_iCount, 0);
    EXPECT_EQ(dialogs.m_Events, (std::vector<std::array<int, 2>>{{604, 34}, {604, 34}}));
    // The player records are shared by all tests, so the people is set back to 0.
    g_aPlayerRecords[2].m_iRace = 0;
}
