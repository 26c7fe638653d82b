// The Dark Tribe runs its economy headless on the shore it shares with a
// Roman camp: its temple turns granted mana into the shamans it is told
// to make, its farm takes its idle slaves (never more than five, and one
// again after one of them dies), its dark gardener darkens the land it is
// sent to, and the Romans' gardener sent after it turns that land green.
// The farmer the temple makes walks in by the farm's door, plants on the
// land two shadow herbs darken, and the farm grows to its capacity and
// sends him back. Then the Romans' gardener is sent to the tribe's
// fortress in the south, which stands on dark land as the tribe
// builds: it greens the land around the fortress until the green ring
// round its blocked cells closes and takes it.

#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/DarkMushroomFarmRole.h"
#include "Units/Building/DarkTempleRole.h"
#include "Units/Settler/DarkGardenerRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerRole.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Effects/Effects.h"
#include "logic/GameDialogRecords.h"
#include "logic/InputProcessor.h"
#include "logic/Logic.h"
#include "logic/LogicRingBuffer.h"
#include "logic/Magic.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int ROMAN = 1;
constexpr int DARK = 2;
constexpr int GRANTED_MANA = 45;  // two shamans at 20, not a third
constexpr int SHAMANS_ORDERED = 3;
constexpr int DARK_AREA_X = 38;
constexpr int DARK_AREA_Y = 44;
constexpr int GARDENERS_REACH = 8;
constexpr uint32_t TICK_LIMIT = 4000;
constexpr int NEW_SLAVE_X = 42;
constexpr int NEW_SLAVE_Y = 42;
// The interface event of the building bar's "next building of this type".
constexpr uint32_t SELECT_NEXT_BUILDING = 408;
// How long the temple, then the farm, stays selected in a watched run.
constexpr uint32_t SELECTION_SPAN = 100;
// Where every run stores its chunks: slaves at work, the dark gardener
// and the Romans' gardener on their ways, the farm inside its first and
// third growth steps, the Romans' gardener halfway round the fortress.
constexpr uint32_t CHUNK_TICKS[] = {70, 150, 300, 870, 1900};

// Whether a run is watched at this machine: its buildings selected and the
// land drawn.
enum class EWatch
{
    QUIET,
    DRAWN,
};

struct SMilestones
{
    uint32_t m_uFirstSlave = 0;   // the farm counts its first slave
    uint32_t m_uFiveSlaves = 0;
    uint32_t m_uSlaveLost = 0;    // one of them killed: the count falls
    uint32_t m_uSlaveAgain = 0;   // the sixth one takes its place
    uint32_t m_uFirstShaman = 0;
    uint32_t m_uSecondShaman = 0;
    uint32_t m_uFirstDark = 0;    // the dark gardener darkened the cell it stands on
    uint32_t m_uFirstGreen = 0;   // a dark cell green again
    uint32_t m_uFarmer = 0;       // the farm's farmer made at the temple
    uint32_t m_uFarmerIn = 0;     // he came in by the farm's door
    uint32_t m_uFirstGrowth = 0;  // the farm's first growth step done
    uint32_t m_uFarmFull = 0;     // grown to capacity: the farmer goes back
    uint32_t m_uFortressGone = 0;  // the green ring round the fortress closed
    bool m_bRingGreen = false;  // every free cell of the fortress green as it went
    int m_iMostGrown = 0;
    bool m_bFarmerSentBack = false;  // at full growth his home is the temple
    bool m_bStoredMidGrowth = false;  // a growth step ran at the continuation tick
    int m_iShamans = 0;
    int m_iMostSlaves = 0;
    std::vector<uint32_t> m_Sync;
    bool m_bTempleSelected = false;  // in a watched run
    bool m_bFarmSelected = false;
    std::map<uint32_t, std::map<uint16_t, std::vector<uint8_t>>> m_Chunks;  // by tick
};

class DarkTribeScenarioTest : public RoundTripFixture
{
protected:
    // The living settlers of the type and player, in id order.
    static std::vector<int> SettlersOf(int player, int type)
    {
        std::vector<int> ids;
        for (int id = FIRST_ENTITY_ID; id <= int(g_pMapObjectMgr->GetHighestMark()); ++id)
        {
            const IEntity* e = g_pMapObjectMgr->GetEntity(id);
            if (e && !e->IsKilled() && e->GetKind() == EntityKind::SETTLER && e->GetPlayer() == player &&
                e->GetType() == type)
                ids.push_back(id);
        }
        return ids;
    }
    static int CountOf(int player, int type) { return int(SettlersOf(player, type).size()); }
    static int FirstOf(int player, int type)
    {
        const std::vector<int> ids = SettlersOf(player, type);
        return ids.empty() ? 0 : ids.front();
    }
    // The dark cells of the gardeners' area: greening shows there as a fall.
    static int DarkCells()
    {
        int count = 0;
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        {
            const int dx = cell % g_WorldManager.GetWidth() - DARK_AREA_X;
            const int dy = cell / g_WorldManager.GetWidth() - DARK_AREA_Y;
            if (GetHexDistance(dx, dy) <= GARDENERS_REACH && g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND))
                ++count;
        }
        return count;
    }
    // Whether the cells a Dark Tribe fortress at the position holds but does
    // not block are all green; asked also once it is gone.
    static bool FreeCellsGreen(int x, int y)
    {
        const SBuildingInfo& r = BuildingInfoTable::Get().GetInfo(People::DARK, BuildingType::FORTRESS);
        std::vector<int> blocked;
        ForEachCell(r, r.m_BlockPosLines,
                    [&](int dx, int dy) { blocked.push_back(g_WorldManager.GetCellIndex(x + dx, y + dy)); });
        bool green = true;
        ForEachCell(r, r.m_BuildingPosLines, [&](int dx, int dy) {
            const int cell = g_WorldManager.GetCellIndex(x + dx, y + dy);
            if (std::find(blocked.begin(), blocked.end(), cell) == blocked.end() &&
                g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND))
                green = false;
        });
        return green;
    }
    static CBuilding* FirstBuilding(int player, int type)
    {
        return GetBuilding(GetBuildingMgr().GetFirstBuildingId(player, type));
    }
    static void Send(int player, int unit, int x, int y)
    {
        const uint16_t ids[] = {uint16_t(unit)};
        g_pLogicRingBuffer->Push(
            PlayerCommand::Make(PlayerCommand::MOVE_UNITS, PlayerCommand::PackPosition(x, y), 0, player, ids, 1));
    }

    // The green cell the dark gardener stands on while it holds a cell to
    // work, -1 when there is none: it darkens the land under itself, so
    // this cell turning dark is its own work and never a herb's.
    static int GardenersGreenCell()
    {
        const CSettler* gardener = SettlerWorld::LookUpSettler(FirstOf(DARK, SETTLER_DARKGARDENER));
        const auto* role = gardener ? dynamic_cast<const CDarkGardenerRole*>(gardener->GetRole()) : nullptr;
        if (!role || role->GetReservedX() < 0)
            return -1;
        const int cell = g_WorldManager.GetCellIndex(gardener->GetX(), gardener->GetY());
        return g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND) ? -1 : cell;
    }

    // What a player of the tribe at this machine has on the screen after a
    // tick: the temple selected by the building bar, then the farm, each
    // for a while, the selected building's dialog refreshed by the tick;
    // the main bar and the settler statistic filled; a draw pass over the
    // tribe's buildings and slaves, and one over the fortress and the
    // gardeners' land.
    void Show(SMilestones& m)
    {
        const uint32_t now = m_pClock->m_uTick;
        if (now % SELECTION_SPAN == 1)
        {
            const int type = now / SELECTION_SPAN % 2 == 0 ? BuildingType::DARKTEMPLE : BuildingType::MUSHROOMFARM;
            g_pLogicRingBuffer->Push(PlayerCommand::Make(SELECT_NEXT_BUILDING, 0, type, DARK));
        }
        if (const int selected = GetInputProcessor().GetFirstSelected())
        {
            g_pLogic->SetRefreshA(CGameDialogRecords::FillSelectedBuildingDialog, nullptr, 0);
            m.m_bTempleSelected |= selected == GetBuildingMgr().GetFirstBuildingId(DARK, BuildingType::DARKTEMPLE);
            m.m_bFarmSelected |= selected == GetBuildingMgr().GetFirstBuildingId(DARK, BuildingType::MUSHROOMFARM);
        }
        CInfoRecords& records = g_cInfoRecords;
        CGameDialogRecords::FillExtendedMenu(&records.m_ExtendedMenuInfo, 1, 0);
        CGameDialogRecords::FillSettlerStatistic(&records.m_SettlerStatisticInfo, 1, 1);
        DrawView(32, 12, 28);
        DrawView(28, 36, 24);
    }

    // One tick of the run and what it reached.
    void Step(SMilestones& m, int& darkBefore, EWatch watch)
    {
        const int gardenersCell = GardenersGreenCell();
        Tick();
        if (watch == EWatch::DRAWN)
            Show(m);
        const uint32_t now = m_pClock->m_uTick;
        m.m_Sync.push_back(g_pMapObjectMgr->GetSyncValue());
        CBuilding* farm = FirstBuilding(DARK, BuildingType::MUSHROOMFARM);
        const auto* farmRole = farm ? dynamic_cast<const CDarkMushroomFarmRole*>(farm->GetRole()) : nullptr;
        const int slaves = farmRole ? farmRole->GetHelpers() : 0;
        m.m_iMostSlaves = std::max(m.m_iMostSlaves, slaves);
        if (slaves >= 1 && m.m_uFirstSlave == 0)
            m.m_uFirstSlave = now;
        if (slaves == 5 && m.m_uFiveSlaves == 0)
        {
            m.m_uFiveSlaves = now;
            for (int id = FIRST_ENTITY_ID; id <= int(g_pMapObjectMgr->GetHighestMark()); ++id)
                if (farm->GetInhabitants().Contains(id) && g_pMapObjectMgr->GetEntity(id)->GetType() == SETTLER_SLAVED_SETTLER)
                {
                    g_pSettlerMgr->KillSettler(id);
                    break;
                }
            // A settler enslaved later: the farm takes it in the dead one's place.
            g_pSettlerMgr->CreateSettler(NEW_SLAVE_X, NEW_SLAVE_Y, DARK, SETTLER_SLAVED_SETTLER, 0);
        }
        if (m.m_uFiveSlaves != 0 && m.m_uSlaveLost == 0 && slaves == 4)
            m.m_uSlaveLost = now;
        if (m.m_uSlaveLost != 0 && m.m_uSlaveAgain == 0 && slaves == 5)
            m.m_uSlaveAgain = now;
        if (m.m_uFarmer == 0 && CountOf(DARK, SETTLER_MUSHROOMFARMER) > 0)
            m.m_uFarmer = now;
        if (farmRole && m.m_uFarmerIn == 0 && farmRole->IsWorkerPresent())
            m.m_uFarmerIn = now;
        const int grown = farmRole ? farmRole->GetGrown() : 0;
        if (grown >= 1 && m.m_uFirstGrowth == 0)
            m.m_uFirstGrowth = now;
        if (farmRole && m.m_iMostGrown == farmRole->GetCapacity() && grown == 0 && m.m_uFarmFull == 0)
        {
            m.m_uFarmFull = now;
            const CSettler* farmer = SettlerWorld::LookUpSettler(FirstOf(DARK, SETTLER_MUSHROOMFARMER));
            m.m_bFarmerSentBack = farmer && farmer->GetRole()->GetHomeBuilding() ==
                                                GetBuildingMgr().GetFirstBuildingId(DARK, BuildingType::DARKTEMPLE);
            const CBuilding* fortress = FirstBuilding(DARK, BuildingType::FORTRESS);
            const int32_t flag = fortress->GetFlagPos();
            Send(ROMAN, FirstOf(ROMAN, SETTLER_GARDENER), MapPosX(uint32_t(flag)), MapPosY(uint32_t(flag)));
        }
        m.m_iMostGrown = std::max(m.m_iMostGrown, grown);
        const CBuilding* fortress = FirstBuilding(DARK, BuildingType::FORTRESS);
        if (m.m_uFortressGone == 0 && (fortress == nullptr || fortress->IsKilled()))
        {
            m.m_uFortressGone = now;
            m.m_bRingGreen = FreeCellsGreen(m_iFortressX, m_iFortressY);
        }
        m.m_iShamans = CountOf(DARK, SETTLER_SHAMAN);
        if (m.m_iShamans >= 1 && m.m_uFirstShaman == 0)
            m.m_uFirstShaman = now;
        if (m.m_iShamans >= 2 && m.m_uSecondShaman == 0)
            m.m_uSecondShaman = now;
        const int dark = DarkCells();
        if (m.m_uFirstDark == 0 && gardenersCell >= 0 && g_WorldManager.HasFlag(gardenersCell, CellFlag::DARK_LAND))
        {
            m.m_uFirstDark = now;
            Send(ROMAN, FirstOf(ROMAN, SETTLER_GARDENER), DARK_AREA_X, DARK_AREA_Y);
        }
        if (m.m_uFirstDark != 0 && m.m_uFirstGreen == 0 && dark < darkBefore)
            m.m_uFirstGreen = now;
        darkBefore = dark;
    }

    // The player at this machine is the first of the game's slots.
    void Begin(int& darkBefore, int localPlayer)
    {
        StartGame(BundledMapPath("DarkShore"), {localPlayer - 1, ROMAN + DARK - localPlayer - 1});
        GetMagic().IncreaseMana(DARK, GRANTED_MANA);
        const CBuilding* temple = FirstBuilding(DARK, BuildingType::DARKTEMPLE);
        ASSERT_NE(temple, nullptr);
        ASSERT_NE(dynamic_cast<const CDarkTempleRole*>(temple->GetRole()), nullptr);
        g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::CHANGE_SOLDIER_ORDER,
                                                     PlayerCommand::Pack(temple->GetId(), SETTLER_SHAMAN),
                                                     SHAMANS_ORDERED, DARK));
        Send(DARK, FirstOf(DARK, SETTLER_DARKGARDENER), DARK_AREA_X, DARK_AREA_Y);
        darkBefore = DarkCells();
        ASSERT_NE(FirstBuilding(DARK, BuildingType::MUSHROOMFARM), nullptr);
        const CBuilding* fortress = FirstBuilding(DARK, BuildingType::FORTRESS);
        ASSERT_NE(fortress, nullptr);
        m_iFortressX = fortress->GetX();
        m_iFortressY = fortress->GetY();
        ASSERT_FALSE(FreeCellsGreen(m_iFortressX, m_iFortressY));
    }

    static bool Done(const SMilestones& m)
    {
        return m.m_uFirstGreen != 0 && m.m_uSlaveAgain != 0 && m.m_uFarmFull != 0 && m.m_uSecondShaman != 0 &&
               m.m_uFortressGone != 0;
    }
    // The whole run; with a continuation tick the game is stored there,
    // loaded into a fresh world and run on. The chunks are stored at their
    // ticks in every run.
    SMilestones Run(uint32_t storeAt = 0, int localPlayer = ROMAN, EWatch watch = EWatch::QUIET)
    {
        SMilestones m;
        int darkBefore = 0;
        Begin(darkBefore, localPlayer);
        while (m_pClock->m_uTick < TICK_LIMIT && !Done(m))
        {
            Step(m, darkBefore, watch);
            if (std::find(std::begin(CHUNK_TICKS), std::end(CHUNK_TICKS), m_pClock->m_uTick) != std::end(CHUNK_TICKS))
                m.m_Chunks[m_pClock->m_uTick] = AllChunks();
            if (m_pClock->m_uTick == storeAt)
            {
                const CBuilding* farm = FirstBuilding(DARK, BuildingType::MUSHROOMFARM);
                const auto* role = farm ? dynamic_cast<const CDarkMushroomFarmRole*>(farm->GetRole()) : nullptr;
                const int32_t now = int32_t(m_pClock->m_uTick);
                m.m_bStoredMidGrowth = role && role->GetLastGrowthStart() > 0 && role->GetLastGrowthStart() <= now &&
                                       now < role->GetGrowthEnd();
                StoreAndStartAgain();
            }
        }
        EndGame();
        return m;
    }

    int m_iFortressX = 0;
    int m_iFortressY = 0;
};
}  // namespace

TEST_F(DarkTribeScenarioTest, TheTribesTempleFarmSlavesAndGardenersRunHeadless)
{
    const SMilestones m = Run();
    ASSERT_GT(m.m_uFirstSlave, 0u) << "no slave reached the farm";
    ASSERT_GT(m.m_uFiveSlaves, m.m_uFirstSlave);
    EXPECT_EQ(m.m_iMostSlaves, 5) << "never more than five";
    ASSERT_GT(m.m_uSlaveAgain, m.m_uSlaveLost);
    ASSERT_GT(m.m_uFirstShaman, 0u);
    ASSERT_GT(m.m_uSecondShaman, m.m_uFirstShaman);
    EXPECT_EQ(m.m_iShamans, 2) << "the mana lasts for two";
    ASSERT_GT(m.m_uFirstDark, 0u);
    ASSERT_GT(m.m_uFirstGreen, m.m_uFirstDark);
    ASSERT_GT(m.m_uFarmer, 0u) << "the farm got no farmer";
    ASSERT_GT(m.m_uFarmerIn, m.m_uFarmer) << "the farmer never came in";
    ASSERT_GT(m.m_uFirstGrowth, m.m_uFarmerIn) << "the farm never grew";
    ASSERT_GT(m.m_uFarmFull, m.m_uFirstGrowth);
    EXPECT_EQ(m.m_iMostGrown, 4) << "the farm grows to its capacity";
    EXPECT_TRUE(m.m_bFarmerSentBack) << "the full farm's farmer goes back to the temple";
    // The golden ticks of the run: the temple hands its idle slaves on at
    // its first update, five to the farm and the sixth to itself; the
    // shamans come one temple update apart while the mana lasts; the dark
    // gardener plants and darkens at its first free cell, and the Roman
    // gardener sent then greens the first dark cell it reaches; the farm
    // asks the temple for its farmer at once.
    EXPECT_EQ(m.m_uFirstSlave, 32u);
    EXPECT_EQ(m.m_uFiveSlaves, 63u);
    EXPECT_EQ(m.m_uSlaveLost, 64u);
    EXPECT_EQ(m.m_uSlaveAgain, 94u);
    EXPECT_EQ(m.m_uFirstShaman, 32u);
    EXPECT_EQ(m.m_uSecondShaman, 63u);
    EXPECT_EQ(m.m_uFirstDark, 76u);
    EXPECT_EQ(m.m_uFirstGreen, 275u);
    EXPECT_EQ(m.m_uFarmer, 2u);
    // The farmer walks in by the door; the first mushroom he plants ripens
    // and the farm's steps, each as long as its growing and finishing
    // animations, fill it to its capacity of four.
    EXPECT_EQ(m.m_uFarmerIn, 112u);
    EXPECT_EQ(m.m_uFirstGrowth, 339u);
    EXPECT_EQ(m.m_uFarmFull, 1185u);
    // Sent to the fortress's flag once the farm is full, the Romans'
    // gardener greens the dark land around it; the last of its free cells
    // turned green takes it.
    ASSERT_GT(m.m_uFortressGone, m.m_uFarmFull) << "the fortress stood";
    EXPECT_TRUE(m.m_bRingGreen) << "taken before its ring was green";
    EXPECT_EQ(m.m_uFortressGone, 2381u);

    const SMilestones again = Run();
    EXPECT_EQ(again.m_Sync, m.m_Sync) << "two runs agree every tick";
}

TEST_F(DarkTribeScenarioTest, AGameStoredAtAnyOfSeveralTicksGoesOnAsIfNeverStopped)
{
    const SMilestones whole = Run();
    // Slaves walking to the farm, a slave at work, the dark gardener
    // mid-walk, the Roman gardener on its way; the farmer out planting; the
    // farm inside its first and third growth steps; the Romans' gardener
    // halfway round the fortress.
    for (const uint32_t at : {20u, 70u, 120u, 250u, 150u, 300u, 870u, 1900u})
    {
        SCOPED_TRACE(at);
        const SMilestones continued = Run(at);
        EXPECT_EQ(continued.m_Sync, whole.m_Sync);
        EXPECT_EQ(continued.m_uFirstGreen, whole.m_uFirstGreen);
        EXPECT_EQ(continued.m_uSlaveAgain, whole.m_uSlaveAgain);
        EXPECT_EQ(continued.m_uFirstGrowth, whole.m_uFirstGrowth);
        EXPECT_EQ(continued.m_uFarmFull, whole.m_uFarmFull);
        EXPECT_EQ(continued.m_uFortressGone, whole.m_uFortressGone);
        EXPECT_EQ(continued.m_bStoredMidGrowth, at == 300u || at == 870u) << "stored inside a growth step or not";
        // The effects pool's clean-up walks its blocks a few a tick from
        // where a load puts it back, the first block (the stored form has no
        // place for it): a loaded game frees expired effects on other ticks
        // and lays the later ones out in other records.
        for (auto [tick, chunks] : whole.m_Chunks)
            if (tick > at)
            {
                chunks.erase(uint16_t(CEffects::CHUNK_ID));
                ExpectSameChunks(chunks, continued.m_Chunks.at(tick), ("at tick " + std::to_string(tick)).c_str());
            }
    }
}

// The tribe's player watching changes nothing: with the temple and the farm
// selected in turn, their dialog refreshed, the main bar and statistic
// filled and two views drawn after every tick, the sync values of every
// tick and every stored chunk at several ticks are those of the quiet run.
TEST_F(DarkTribeScenarioTest, WatchingTheTribeWorkChangesNothingInTheGame)
{
    const SMilestones quiet = Run(0, DARK);
    EXPECT_EQ(quiet.m_Sync, Run().m_Sync) << "the Romans' machine and the tribe's agree";
    const SMilestones drawn = Run(0, DARK, EWatch::DRAWN);
    EXPECT_TRUE(drawn.m_bTempleSelected && drawn.m_bFarmSelected) << "both selected by the building bar";
    EXPECT_EQ(drawn.m_Sync, quiet.m_Sync);
    EXPECT_EQ(drawn.m_uFortressGone, quiet.m_uFortressGone);
    ASSERT_EQ(drawn.m_Chunks.size(), std::size(CHUNK_TICKS));
    for (const auto& [tick, chunks] : quiet.m_Chunks)
        ExpectSameChunks(chunks, drawn.m_Chunks.at(tick), ("at tick " + std::to_string(tick)).c_str());
}


// The settlers load after the buildings: a dark gardener waiting in the
// temple when the game is stored still waits there once it is loaded.
TEST_F(DarkTribeScenarioTest, AGardenerWaitingInTheTempleStillWaitsAfterALoad)
{
    int darkBefore = 0;
    Begin(darkBefore, ROMAN);
    Tick();
    CBuilding* temple = FirstBuilding(DARK, BuildingType::DARKTEMPLE);
    const int gardener =
        g_pSettlerMgr->CreateSettler(temple->GetX() + 6, temple->GetY() + 6, DARK, SETTLER_DARKGARDENER, 0);
    ASSERT_GT(gardener, 0);
    ASSERT_TRUE(temple->GetRole()->OnWorkerArrived(*temple, gardener));
    const std::vector<uint16_t> waitingIds{uint16_t(gardener)};
    ASSERT_EQ(dynamic_cast<const CDarkTempleRole*>(temple->GetRole())->GetWaiting(), waitingIds);

    StoreAndStartAgain();
    temple = FirstBuilding(DARK, BuildingType::DARKTEMPLE);
    ASSERT_NE(temple, nullptr);
    EXPECT_EQ(dynamic_cast<const CDarkTempleRole*>(temple->GetRole())->GetWaiting(), waitingIds);
    const CSettler* waiting = SettlerWorld::LookUpSettler(gardener);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->GetType(), SETTLER_DARKGARDENER);
    EXPECT_FALSE(waiting->HasStateFlags(EntityFlag::VISIBLE)) << "inside the temple";
    EndGame();
}
