#include <gtest/gtest.h>

#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/ServiceSlot.h"
#include "Pathing/Fogging.h"
#include "Pathing/tests/FogSightFixture.h"
#include "Pathing/tests/WorldFixture.h"
#include "WorldCore/tests/QuietBuildings.h"

namespace
{
SFogEntity Soldier(int x, int y)
{
    SFogEntity e;
    e.m_byKind = 1;
    e.m_byOwner = 1;
    e.m_uStateFlags = 0x2000000;
    e.m_iCategory = 2;
    e.m_iType = 29;
    e.m_iX = x;
    e.m_iY = y;
    return e;
}

class CFoggingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildWorld("size 64\nfill ground 16\nrect owner 2 2 9 9 1\n");
        SeeAsPlayerOne();
    }
    void TearDown() override { TearDownWorld(); }
    static void RunCycle()
    {
        for (int i = 0; i < 40; ++i)
            g_Tiling.Tick();
    }
    static void FadeIn()
    {
        while (g_Fogging.GetFadingStep() < 15)
            g_Tiling.Tick();
    }
    static int Shown(int x, int y) { return g_Fogging.GetShownLevel(Cell(x, y)); }
};
}  // namespace

TEST_F(CFoggingTest, EverythingIsVisibleWhileTheFogIsNotRunning)
{
    EXPECT_EQ(g_Fogging.GetPhase(), 0);
    EXPECT_TRUE(g_Fogging.IsVisible(40, 40));
    EXPECT_FALSE(g_Fogging.IsVisible(-1, 40));
    EXPECT_FALSE(g_Fogging.IsVisible(64, 40));
}

TEST_F(CFoggingTest, ASoldierRevealsItsDiscAndLeavesExploredLand)
{
    g_Fogging.Rebuild();
    EXPECT_EQ(Shown(40, 40), 7);   // never seen
    EXPECT_EQ(Shown(5, 5), 0);     // own territory
    EXPECT_EQ(Shown(10, 5), 1);    // the territory's soft edge
    EXPECT_EQ(Shown(11, 5), 2);
    CSightObject* soldier = NewSoldier(1, 40, 40);
    RunCycle();
    EXPECT_EQ(g_Fogging.GetPhase(), 1);
    // While the display fades in, the state before the cycle still counts.
    EXPECT_FALSE(g_Fogging.IsVisible(40, 40));
    FadeIn();
    EXPECT_TRUE(g_Fogging.IsVisible(40, 40));
    EXPECT_EQ(Shown(40, 40), 0);
    EXPECT_EQ(Shown(55, 40), 0);   // distance 15
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(Shown(40, 40 - 15 - k), k) << "ring " << 15 + k;
    EXPECT_EQ(Shown(40, 40 - 22), 7);
    EXPECT_FALSE(g_Fogging.IsVisible(40, 18));

    // The soldier leaves: what it saw stays explored.
    // (The cycle under way already took its sight.)
    delete soldier;
    RunCycle();
    RunCycle();
    FadeIn();
    EXPECT_EQ(Shown(40, 40), 3);
    EXPECT_EQ(Shown(40, 40 - 16), 3);  // seen at the soft edge: explored
    EXPECT_EQ(Shown(40, 40 - 22), 7);
    EXPECT_FALSE(g_Fogging.IsVisible(40, 40));
    EXPECT_EQ(g_Fogging.GetShownBeforeLevel(Cell(40, 40)), 0);
}

TEST_F(CFoggingTest, SightRadiiByEntity)
{
    SFogEntity tower;
    tower.m_byKind = 8;
    tower.m_byOwner = 1;
    tower.m_uStateFlags = 0x2000000;
    tower.m_iType = 47;
    EXPECT_EQ(CFogging::GetSightRadius(tower, 1), 0);  // no soldiers inside
    tower.m_bManned = true;
    EXPECT_EQ(CFogging::GetSightRadius(tower, 1), 40);
    EXPECT_EQ(CFogging::GetSightRadius(tower, 2), 0);  // not an ally
    SFogEntity thief = Soldier(1, 1);
    thief.m_iType = 48;
    EXPECT_EQ(CFogging::GetSightRadius(thief, 1), 25);
    SFogEntity civilian = Soldier(1, 1);
    civilian.m_iCategory = 0;
    EXPECT_EQ(CFogging::GetSightRadius(civilian, 1), 0);
    SFogEntity hidden = Soldier(1, 1);
    hidden.m_uStateFlags = 0;
    EXPECT_EQ(CFogging::GetSightRadius(hidden, 1), 0);
    SFogEntity temple;
    temple.m_byKind = 8;
    temple.m_byOwner = 5;  // any player's
    temple.m_iType = 50;
    EXPECT_EQ(CFogging::GetSightRadius(temple, 1), 0) << "no flame hit the local player";
    temple.m_uStateFlags = 0x200000;
    EXPECT_EQ(CFogging::GetSightRadius(temple, 1), 0) << "a state flag is no hit";
    temple.m_uStateFlags = 0;
    temple.m_bHitLocal = true;
    EXPECT_EQ(CFogging::GetSightRadius(temple, 1), 25);
    temple.m_iType = 51;
    EXPECT_EQ(CFogging::GetSightRadius(temple, 1), 25);
    temple.m_iType = 49;
    EXPECT_EQ(CFogging::GetSightRadius(temple, 1), 0);
}

// A foreign dark temple shows its 25 rings to the local player exactly
// while the buildings say its flames hit that player: a hit of another
// player shows nothing here.
TEST_F(CFoggingTest, ADarkTempleIsSeenByThePlayerItsFlamesHit)
{
    class CHitBy final : public CQuietBuildings
    {
    public:
        bool HasHitPlayer(int id, int player) override { return id == m_iTemple && player == m_iHit; }
        int m_iTemple = 0;
        int m_iHit = 0;
    } buildings;
    const TScopedService<IBuildingService> scoped(&buildings);
    g_Fogging.Rebuild();
    buildings.m_iTemple = (new CSightObject(EntityKind::BUILDING, 5, EntityFlag::COMMANDABLE, 50, 30, 30))->GetId();
    buildings.m_iHit = 2;
    RunCycle();
    FadeIn();
    EXPECT_EQ(Shown(30, 30), 7) << "another player was hit";

    buildings.m_iHit = 1;
    RunCycle();
    RunCycle();
    FadeIn();
    EXPECT_EQ(Shown(30, 30), 0);
    EXPECT_EQ(Shown(30, 55), 0);  // ring 25
    EXPECT_EQ(Shown(30, 56), 1);

    buildings.m_iHit = 0;
    RunCycle();
    RunCycle();
    FadeIn();
    EXPECT_EQ(Shown(30, 30), 3) << "seen once, explored since";
}

// The entity table gives the sight: another player's soldier, a soldier
// not shown on the map and an unmanned tower see nothing; the tower sees
// its 40 rings once the buildings say it is manned.
TEST_F(CFoggingTest, TheEntityTableGivesTheSight)
{
    class CMannedAt final : public CQuietBuildings
    {
    public:
        bool IsManned(int id) override { return id == m_iManned; }
        int m_iManned = 0;
    } buildings;
    const TScopedService<IBuildingService> scoped(&buildings);
    g_Fogging.Rebuild();
    NewSoldier(2, 25, 50);
    new CSightObject(EntityKind::SETTLER, 1, 2, 29, 40, 40);
    const int tower = (new CSightObject(EntityKind::BUILDING, 1, EntityFlag::COMMANDABLE, 47, 50, 15))->GetId();
    RunCycle();
    FadeIn();
    EXPECT_EQ(Shown(25, 50), 7);
    EXPECT_EQ(Shown(40, 40), 7);
    EXPECT_EQ(Shown(50, 15), 7);

    buildings.m_iManned = tower;
    RunCycle();
    RunCycle();
    FadeIn();
    EXPECT_EQ(Shown(50, 15), 0);
    EXPECT_EQ(Shown(50, 55), 0);  // ring 40
    EXPECT_EQ(Shown(50, 56), 1);
}

TEST_F(CFoggingTest, RevealAllAndTheChunkRoundTrip)
{
    g_Fogging.Rebuild();
    NewSoldier(1, 40, 40);
    RunCycle();
    std::vector<uint8_t> shown;
    for (int cell = 0; cell < 64 * 64; ++cell)
        shown.push_back(uint8_t(g_Fogging.GetShownLevel(cell)));

    // The chunk is exactly one byte a cell and the tag.
    CKZMemChunk writer;
    writer.BeginMeasure();
    g_Fogging.Save(writer);
    ASSERT_EQ(writer.GetSize(), 64u * 64 + 4);
    writer.BeginWrite(true);
    g_Fogging.Save(writer);
    const std::vector<uint8_t> savedBytes(writer.GetBuffer(), writer.GetBuffer() + writer.GetSize());
    std::vector<uint8_t> bytes = savedBytes;
    EXPECT_EQ(bytes[size_t(Cell(40, 40))] & 0x38, 0);

    g_Fogging.RevealAll(false);
    EXPECT_EQ(Shown(40, 40), 7);
    EXPECT_EQ(g_Fogging.GetShownBeforeLevel(Cell(40, 40)), 7);
    EXPECT_FALSE(g_Fogging.IsVisible(5, 5));

    // Loading ORs the saved bytes into cleared display bits.
    T_GFX_MAP_ELEMENT* render = g_WorldManager.GetRenderLayer()->GetCells();
    for (int cell = 0; cell < 64 * 64; ++cell)
        render[cell].m_byGfxInfo &= 0xC0;
    CKZMemChunk reader;
    reader.BeginRead(bytes.data(), uint32_t(bytes.size()));
    g_Fogging.Load(reader);
    for (int cell = 0; cell < 64 * 64; ++cell)
        ASSERT_EQ(g_Fogging.GetShownLevel(cell), shown[size_t(cell)]) << cell;

    // A wrong tag or a short chunk is a damaged saved game.
    bytes.back() ^= 1;
    CKZMemChunk badTag;
    badTag.BeginRead(bytes.data(), uint32_t(bytes.size()));
    EXPECT_THROW(g_Fogging.Load(badTag), CKZInvalidMapException);
    CKZMemChunk shortChunk;
    shortChunk.BeginRead(bytes.data(), 100);
    EXPECT_THROW(g_Fogging.Load(shortChunk), CKZInvalidMapException);
}

TEST_F(CFoggingTest, TerritoryChangesMoveTheBaseLevels)
{
    g_Fogging.Rebuild();
    const auto base = [](int x, int y) { return g_Fogging.GetBaseLevel(Cell(x, y)); };
    EXPECT_EQ(base(30, 30), 7);
    g_Tiling.SetCellOwner(30, 30, 1);  // the local player's
    EXPECT_EQ(base(30, 30), 0);
    EXPECT_EQ(base(31, 30), 1);
    EXPECT_EQ(base(33, 30), 3);
    EXPECT_EQ(base(36, 30), 6);
    EXPECT_EQ(base(37, 30), 7);
    g_Tiling.SetCellOwner(30, 30, 2);  // lost to another player
    EXPECT_EQ(base(30, 30), 3);
    EXPECT_EQ(base(31, 30), 3);
    EXPECT_EQ(base(32, 31), 3);
    // Next to territory that stays, the cells take the ring of the last cell
    // of ours among the 18 around them, in spiral order.
    g_Tiling.SetCellOwner(10, 5, 2);
    EXPECT_EQ(base(10, 5), 2);
    EXPECT_EQ(base(12, 5), 3);  // nothing of ours within two cells
}

TEST_F(CFoggingTest, LandExploredCheckWalksTheInnerBlocks)
{
    // Eight blocks a side: blocks two or more blocks from the edge count.
    TearDownWorld();
    BuildWorld("size 128\nfill ground 16\n");
    SeeAsPlayerOne();
    g_Fogging.Rebuild();
    g_Fogging.EnableLandExploredCheck(1);
    RunCycle();
    EXPECT_FALSE(g_Fogging.IsAlmostAllLandExplored());  // the inner blocks are never seen
    g_Fogging.RevealAll(true);
    RunCycle();
    EXPECT_TRUE(g_Fogging.IsAlmostAllLandExplored());
    g_Fogging.EnableLandExploredCheck(1);  // starts the walk again
    EXPECT_FALSE(g_Fogging.IsAlmostAllLandExplored());
}
