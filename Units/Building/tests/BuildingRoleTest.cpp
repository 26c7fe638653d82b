#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "BaseLib/tests/TraceCapture.h"
#include "Units/Building/BuildingWorldServices.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/SpiralTable.h"

namespace
{
constexpr int WOODCUTTER = 1;  // gathering, working area radius 10
constexpr int GUARDTOWER_SMALL = 46;
constexpr int GUARDTOWER_BIG = 47;
constexpr int MUSHROOMFARM = 49;
constexpr int DARK_PLAYER = 4;

// What the gathering role's callback answers: by cell, 0 for nothing.
struct SSearchAnswers
{
    std::map<int, int> m_Answers;
    std::vector<int> m_Offered;
};
SSearchAnswers g_Search;

int AnswerSearch(int x, int y, int zero)
{
    const int cell = g_WorldManager.GetCellIndex(x, y);
    g_Search.m_Offered.push_back(cell);
    const auto it = g_Search.m_Answers.find(cell);
    return zero == 0 && it != g_Search.m_Answers.end() ? it->second : 0;
}

class BuildingRoleTest : public BuildingTestFixture
{
protected:
    void SetUp() override
    {
        BuildingTestFixture::SetUp();
        g_Search = SSearchAnswers{};
    }

    // Cell of spiral entry i around the building's working-area centre.
    static int SpiralCell(const CBuilding& b, int i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        return Cell(MapPosX(uint32_t(b.GetWorkAreaPos())) + e.m_cDx, MapPosY(uint32_t(b.GetWorkAreaPos())) + e.m_cDy);
    }
    static int32_t PackedCell(int cell)
    {
        const int w = g_WorldManager.GetWidth();
        return int32_t(uint32_t(cell % w) | uint32_t(cell / w) << 16);
    }
};
}  // namespace

// The near window restarts after a near find; a far find beyond 150 moves
// the far cursor onto it; an exhausted area restarts both and warns the
// owner on every second round.
TEST_F(BuildingRoleTest, SearchWindowsMoveTheirCursorsExactly)
{
    int id = 0;
    CTestBuildingRole& role = AddTestBuilding(CX, CY, WOODCUTTER, id);
    CBuilding& b = *GetBuilding(id);
    const int last = CSpiralTable::Get().GetRingLast(10);
    ASSERT_EQ(last, 330);
    // The cells the test answers for lie in the building's sector (the
    // building's own cells do not).
    for (int i : {3, 124, 140, 149, 170})
        ASSERT_EQ(GetCellEcoSector(SpiralCell(b, i)), b.GetEcoSectorId()) << i;
    EXPECT_FALSE(role.SearchWorkTarget(b, 0));  // no callback: nothing is found, nothing moves
    EXPECT_EQ(role.GetSearchCursor(0, true), 0);
    role.SetSearchCallback(AnswerSearch);
    const SSearchEntry* offset = GetSettlerSearchEntry(b.GetRace(), b.GetInfo().m_byInhabitant, 0);
    ASSERT_NE(offset, nullptr);

    struct SStep
    {
        int m_iTarget;  // spiral index answering a target, -1 none
        bool m_bFound;
        int m_iNear, m_iFar;
        size_t m_uWarnings;
    };
    const SStep steps[] = {
        {124, true, 0, 125, 0},   // the last cell of the far window 75..124
        {140, true, 0, 141, 0},   // far window 125..174
        {170, true, 75, 170, 0},  // beyond 150 with the near cursor below: the far cursor goes there
        {149, true, 0, 170, 0},   // the last cell of the near window 75..149
        {-1, false, 75, 220, 0},  {-1, false, 150, 270, 0}, {-1, false, 225, 320, 0},
        {-1, false, 300, 0, 0},   // the far window ends at the last cell
        {-1, false, 0, 0, 1},     // the near cursor too: the owner hears of it
        {-1, false, 75, 125, 1},  {-1, false, 150, 200, 1}, {-1, false, 225, 275, 1},
        {-1, false, 300, 0, 1},   {-1, false, 0, 0, 1},  // the second round passes in silence
    };
    int call = 0;
    for (const SStep& s : steps)
    {
        SCOPED_TRACE("call " + std::to_string(++call));
        g_Search.m_Answers.clear();
        if (s.m_iTarget >= 0)
            g_Search.m_Answers[SpiralCell(b, s.m_iTarget)] = 1000 + s.m_iTarget;
        EXPECT_EQ(role.SearchWorkTarget(b, 0), s.m_bFound);
        EXPECT_EQ(role.GetSearchCursor(0, false), s.m_iNear);
        EXPECT_EQ(role.GetSearchCursor(0, true), s.m_iFar);
        EXPECT_EQ(m_Game.m_Warnings.size(), s.m_uWarnings);
        if (s.m_bFound)
        {
            EXPECT_EQ(role.GetSearchTarget(), 1000 + s.m_iTarget);
            // The worker's spot: the found cell moved by the search entry's offset.
            const int32_t found = PackedCell(SpiralCell(b, s.m_iTarget));
            EXPECT_EQ(role.GetSearchTargetPos(), PackMapPos(MapPosX(uint32_t(found)) + offset->m_cDx,
                                                            MapPosY(uint32_t(found)) + offset->m_cDy));
        }
    }
    ASSERT_FALSE(m_Game.m_Warnings.empty());
    EXPECT_EQ(m_Game.m_Warnings[0], IBuildingRole::TEXT_NO_TREES);
    // A find clears the toggle: the next empty round warns again.
    g_Search.m_Answers[SpiralCell(b, 3)] = 7;
    ASSERT_TRUE(role.SearchWorkTarget(b, 0));
    EXPECT_FALSE(role.GetSearchWarning());
    g_Search.m_Answers.clear();
    for (int i = 0; i < 6; ++i)
        role.SearchWorkTarget(b, 0);
    EXPECT_EQ(m_Game.m_Warnings.size(), 2u);
    // Another player's building searches without telling the local player.
    LocalPlayer = 2;
    for (int i = 0; i < 10; ++i)
        role.SearchWorkTarget(b, 0);
    EXPECT_EQ(m_Game.m_Warnings.size(), 2u);
}

// The worker's work offset of the search kind decides the target cell and
// the sector test; a negative answer is a target without an id; a find of
// kind 1 starts the kind-0 search again.
TEST_F(BuildingRoleTest, SearchUsesTheWorkOffsetOfItsKind)
{
    int id = 0;
    CTestBuildingRole& role = AddTestBuilding(CX, CY, WOODCUTTER, id);
    CBuilding& b = *GetBuilding(id);
    role.SetSearchCallback(AnswerSearch);
    SSettlerTypeInfo* worker = GetSettlerTypeInfoForWrite(0, b.GetInfo().m_byInhabitant);
    ASSERT_NE(worker, nullptr);
    const std::vector<SSearchEntry> saved = worker->m_Search;
    worker->m_Search = {{8, 120, 0}, {6, 2, -1}};

    // Kind 0's work cells all lie off the map: no cell is offered.
    EXPECT_FALSE(role.SearchWorkTarget(b, 0));
    EXPECT_TRUE(g_Search.m_Offered.empty());
    EXPECT_EQ(role.GetSearchCursor(0, false), 75);

    const int cell = SpiralCell(b, 5);
    g_Search.m_Answers[cell] = -1;
    EXPECT_TRUE(role.SearchWorkTarget(b, 1));
    EXPECT_EQ(role.GetSearchTarget(), 0);
    EXPECT_EQ(role.GetSearchTargetPos(), PackedCell(cell) + 2 - (1 << 16));
    EXPECT_EQ(g_Search.m_Offered.size(), 6u);  // entries 0..5
    EXPECT_EQ(role.GetSearchCursor(0, false), 0);
    EXPECT_EQ(role.GetSearchCursor(0, true), 0);
    EXPECT_FALSE(role.SearchWorkTarget(b, 2));
    worker->m_Search = saved;
}

// The flag shows only while the worker is inside; its frame counts logic
// ticks, however often it is drawn; its variant follows the work flag.
TEST_F(BuildingRoleTest, TheFlagCountsTicksNotDraws)
{
    CFlagSprites sprites;
    TScopedService<IBuildingFlagSprites> slot(&sprites);
    g_aPlayerRecords[1].m_iColour = 5;
    int id = 0;
    CTestBuildingRole& role = AddTestBuilding(CX, CY, WOODCUTTER, id);
    CBuilding& b = *GetBuilding(id);
    IBuildingRole::ResetFlagFrame();
    const auto flag = [&] { return static_cast<SBuildingDrawInfo*>(b.GetDrawInfo())->m_Flag; };
    EXPECT_EQ(flag().m_bShown, 0);
    role.SetWorkerPresent(true);
    m_pClock->m_uTick = 100;
    SBuildingFlagDraw f = flag();
    EXPECT_EQ(f.m_bShown, 1);
    EXPECT_EQ(f.m_byColourSet, 5);
    EXPECT_EQ(f.m_byVariant, 1);
    EXPECT_EQ(f.m_iOffsetX, 8);
    EXPECT_EQ(f.m_iOffsetY, -20);
    const int ticks[][2] = {{100, 0}, {101, 1}, {101, 1}, {103, 3}, {104, 0}, {109, 1}};
    for (const auto& t : ticks)
    {
        m_pClock->m_uTick = uint32_t(t[0]);
        EXPECT_EQ(flag().m_wFrame, t[1]) << t[0];
    }
    b.ClearStateFlags(BuildingFlag::WORK);
    EXPECT_EQ(flag().m_byVariant, 2);
    IBuildingRole::ResetFlagFrame();  // as after loading
    EXPECT_EQ(flag().m_wFrame, 0);
    m_pClock->m_uTick = 111;
    EXPECT_EQ(flag().m_wFrame, 2);
    // The military roles draw their own flag, never the common one.
    int towerId = 0;
    AddTestBuilding(40, 40, GUARDTOWER_SMALL, towerId).SetWorkerPresent(true);
    EXPECT_EQ(static_cast<SBuildingDrawInfo*>(GetBuilding(towerId)->GetDrawInfo())->m_Flag.m_bShown, 0);
}

// The destroy question warns only for the owner's last occupied tower.
TEST_F(BuildingRoleTest, AskDestroyWarnsOfTheLastOccupiedTower)
{
    int towerA = 0, towerB = 0, farm = 0, hut = 0;
    CTestBuildingRole& a = AddTestBuilding(40, 40, GUARDTOWER_SMALL, towerA);
    CTestBuildingRole& bRole = AddTestBuilding(40, 80, GUARDTOWER_BIG, towerB);
    CTestBuildingRole& f = AddTestBuilding(80, 80, MUSHROOMFARM, farm, DARK_PLAYER);
    CTestBuildingRole& h = AddTestBuilding(80, 40, WOODCUTTER, hut);
    f.SetWorkerPresent(true);
    h.SetWorkerPresent(true);
    const auto ask = [&](int id) {
        m_Dialogs.m_Questions.clear();
        const bool asked = GetBuilding(id)->AskDestroy();
        EXPECT_EQ(asked, m_Dialogs.m_Questions.size() == 1);
        return m_Dialogs.m_Questions.empty() ? -1 : m_Dialogs.m_Questions[0];
    };
    EXPECT_EQ(ask(towerA), IBuildingDialogs::ASK_CRUSH);  // not occupied
    a.SetWorkerPresent(true);
    EXPECT_EQ(ask(towerA), IBuildingDialogs::ASK_LAST_TOWER);
    bRole.SetWorkerPresent(true);
    EXPECT_EQ(ask(towerA), IBuildingDialogs::ASK_CRUSH);  // a second one stays
    EXPECT_EQ(ask(farm), IBuildingDialogs::ASK_CRUSH);
    EXPECT_EQ(ask(hut), IBuildingDialogs::ASK_CRUSH);
    bRole.SetWorkerPresent(false);
    GetBuilding(towerA)->ClearStateFlags(BuildingFlag::IN_OPERATION);
    EXPECT_EQ(ask(towerA), IBuildingDialogs::ASK_CRUSH);  // not in operation
    a.m_bDestroyable = false;
    EXPECT_EQ(ask(towerA), -1);  // the role refuses: no question
}

// A soldier of the map's record is created on the first free cell around
// the flag, taken off the map and into the building, once its role has
// booked a place of the soldier's category.
TEST_F(BuildingRoleTest, ASoldierMovesIntoItsPlace)
{
    CBundledSettlers settlers;
    int id = 0;
    CTestBuildingRole& role = AddTestBuilding(CX, CY, GUARDTOWER_SMALL, id);
    CBuilding& b = *GetBuilding(id);
    // The tower's own role made its door guard before the test's took over.
    const int guards = settlers.Mgr().GetAliveCount();
    ASSERT_EQ(guards, 1);
    role.m_FreePlaces = {{2, 1}, {3, 0}};
    // The flag cell and the first spiral cell are taken.
    const int fx = MapPosX(uint32_t(b.GetFlagPos()));
    const int fy = MapPosY(uint32_t(b.GetFlagPos()));
    const SSpiralEntry& first = CSpiralTable::Get()[1];
    const SSpiralEntry& second = CSpiralTable::Get()[2];
    g_WorldManager.SetMovingEntityId(Cell(fx, fy), 9);
    g_WorldManager.SetFlag(Cell(fx + first.m_cDx, fy + first.m_cDy), CellFlag::BLOCKED);

    GetBuildingMgr().AddSoldierToBuilding(id, 3);  // a bowman: no top place
    EXPECT_EQ(settlers.Mgr().GetAliveCount(), guards);
    EXPECT_EQ(role.m_Reservations, (std::vector<std::pair<int, bool>>{{3, true}}));

    role.m_Reservations.clear();
    GetBuildingMgr().AddSoldierToBuilding(id, 0);
    ASSERT_EQ(settlers.Mgr().GetAliveCount(), guards + 1);
    ASSERT_EQ(role.m_Arrived.size(), 1u);
    const int soldierId = role.m_Arrived[0];
    auto* soldier = dynamic_cast<CSettler*>(g_pMapObjectMgr->GetEntity(soldierId));
    ASSERT_NE(soldier, nullptr);
    const int sx = fx + second.m_cDx;
    const int sy = fy + second.m_cDy;
    EXPECT_EQ(soldier->GetX(), sx);
    EXPECT_EQ(soldier->GetY(), sy);
    EXPECT_EQ(soldier->GetPlayer(), 1);
    EXPECT_EQ(soldier->GetType(), 29);
    EXPECT_EQ(role.m_Reservations, (std::vector<std::pair<int, bool>>{{2, true}, {2, false}}));
    EXPECT_FALSE(soldier->HasStateFlags(EntityFlag::BOX_SELECTABLE));
    EXPECT_TRUE(soldier->HasStateFlags(EntityFlag::OFF_MAP));
    EXPECT_EQ(soldier->GetRingBucket(), -1);
    EXPECT_FALSE(soldier->IsGridLinked());
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(Cell(sx, sy)), 0);
    EXPECT_TRUE(b.GetInhabitants().Contains(soldierId));
    // The place is taken now; kinds outside 0..8 and other ids ask nothing.
    role.m_Reservations.clear();
    GetBuildingMgr().AddSoldierToBuilding(id, 0);
    GetBuildingMgr().AddSoldierToBuilding(id, 9);
    GetBuildingMgr().AddSoldierToBuilding(id, -1);
    GetBuildingMgr().AddSoldierToBuilding(id + 500, 0);
    EXPECT_EQ(settlers.Mgr().GetAliveCount(), guards + 1);
    EXPECT_EQ(role.m_Reservations, (std::vector<std::pair<int, bool>>{{2, true}}));
    // Kind 8 is the last soldier type, 37.
    role.m_FreePlaces[4] = 1;
    GetBuildingMgr().AddSoldierToBuilding(id, 8);
    ASSERT_EQ(settlers.Mgr().GetAliveCount(), guards + 2);
    ASSERT_EQ(role.m_Arrived.size(), 2u);
    const IEntity* last = g_pMapObjectMgr->GetEntity(role.m_Arrived[1]);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetType(), 37);
}

// A building role without soldier places takes none, and a soldier that
// cannot be created changes nothing.
TEST_F(BuildingRoleTest, NoPlaceOrNoSettlerLeavesTheBuildingAlone)
{
    {
        CBundledSettlers settlers;
        const int hut = GetBuildingMgr().AddBuilding(CX, CY, 1, WOODCUTTER, false);
        GetBuildingMgr().AddSoldierToBuilding(hut, 0);
        EXPECT_EQ(settlers.Mgr().GetAliveCount(), 0);
    }
    // Without a settler manager no soldier can be made.
    int id = 0;
    CTestBuildingRole& role = AddTestBuilding(40, 40, GUARDTOWER_SMALL, id);
    role.m_FreePlaces[2] = 1;
    GetBuildingMgr().AddSoldierToBuilding(id, 0);
    EXPECT_EQ(role.m_Reservations.size(), 1u);
    EXPECT_TRUE(role.m_Arrived.empty());
    EXPECT_EQ(role.m_FreePlaces[2], 1);
}

TEST(BuildingNullServicesTest, NoDialogsAndAStillFlagWithoutTheirOwners)
{
    EXPECT_EQ(&Service<IBuildingDialogs>(), &IBuildingDialogs::Null());
    EXPECT_EQ(&Service<IBuildingFlagSprites>(), &IBuildingFlagSprites::Null());
    EXPECT_EQ(IBuildingFlagSprites::Null().GetFlagFrameCount(), 1);
    IBuildingDialogs::Null().AskDestroy(1);
    IBuildingDialogs::Null().ShowSiteInfo(SSiteDialogInfo{}, false);
}
