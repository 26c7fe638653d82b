// The ambient animals of the local pool: where they start, how many, how
// they leave, and the water animals near the view.

#include "WorldObjects/tests/AnimalFixture.h"

#include "WorldObjects/Animal/AmbientAnimalSpawner.h"
#include "WorldCore/Entity.h"
#include "WorldCore/GridGeometry.h"

namespace
{
// Each test sets up its own CAnimalGame, gives it a configuration text, calls Init and then drives
// it with Tick. Configure has to come before Init, which reads the parsed text. Results are read
// from the manager's local pool, either as counts by effect number or by walking the rows of a
// drawing pass. A CTestView, where one is installed, decides which cells count as on screen and
// stays in force until it is destroyed.
const char* const GRASS_AND_LAKE = "size 256\nfill ground 16\ndisc ground 200 200 40 5\n";

class CFlower final : public IEntity
{
public:
    CFlower(int id, int x, int y) : IEntity(id)
    {
        m_byKind = EntityKind::DECORATION;
        m_byType = 184;
        m_iPosition = int32_t(PackMapPos(x, y));
        // Cell and entity refer to each other: m_iPosition holds the packed cell, and the cell's
        // static object id holds the entity id, cut to 16 bits.
        g_WorldManager.SetStaticObjectId(g_WorldManager.GetCellIndex(x, y), uint16_t(id));
    }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
};

// Dolphins and sharks are the only animals given a section, so no land animal is configured. Each
// line in keys needs its own line break, because AnimalConfig puts the closing brace straight
// after the text.
std::string Amounts(const std::string& keys)
{
    return AnimalConfig(keys, AnimalSection("ANIMAL_DOLPHIN", 7, 0) + AnimalSection("ANIMAL_SHARK", 7, 0));
}

// A butterfly may have any of three effect numbers, so only the sum tells how many there are.
int Butterflies(CAmbientEffectPool& pool)
{
    return pool.GetEffectCount(11) + pool.GetEffectCount(12) + pool.GetEffectCount(13);
}

TEST(AmbientAnimalTest, NoFlowersNoButterfliesAndNoDucksEver)
{
    CAnimalGame game(GRASS_AND_LAKE);
    game.Configure(Amounts("    AMOUNT_BUTTERFLY = 50\r\n    AMOUNT_DUCK = 5\r\n"));
    game.Init();
    // With no flower cells the 50 butterflies asked for are capped at 0. The 5 ducks asked for do
    // not appear either.
    EXPECT_TRUE(g_cAnimalMgr.GetFlowerCells().empty());
    for (int i = 0; i < 100; ++i)
        game.Tick();
    EXPECT_EQ(Butterflies(g_cAnimalMgr.GetAmbientPool()), 0);
    EXPECT_EQ(g_cAnimalMgr.GetAmbientPool().GetEffectCount(17), 0);
}

TEST(AmbientAnimalTest, FlowerCellsFeedButterflies)
{
    CAnimalGame game(GRASS_AND_LAKE);
    new CFlower(g_pMapObjectMgr->GetFreeEntityId(), 40, 40);
    new CFlower(g_pMapObjectMgr->GetFreeEntityId(), 41, 44);
    // Blocks are 16 cells wide, so both flowers lie in block (2, 2): 40 / 16, 41 / 16 and 44 / 16
    // all give 2.
    game.m_ResourceMap.m_Tests.insert({IAIResourceMap::TEST_FLOWERS, 2, 2});
    game.Configure(Amounts("    AMOUNT_BUTTERFLY = 3\r\n"));
    CTestView view(40, 40);
    game.Init();
    EXPECT_EQ(g_cAnimalMgr.GetFlowerCells(), (std::vector<int32_t>{int32_t(PackMapPos(40, 40)), int32_t(PackMapPos(41, 44))}));
    // As many as there are flower cells when the amount is larger.
    game.Tick();
    EXPECT_EQ(Butterflies(g_cAnimalMgr.GetAmbientPool()), 2);
    for (int i = 0; i < 200; ++i)
        game.Tick();
    // Below the maximum they stay wherever the view is.
    EXPECT_EQ(Butterflies(g_cAnimalMgr.GetAmbientPool()), 2);
}

TEST(AmbientAnimalTest, ThreeBirdsStartInTheOneBirdBlock)
{
    CAnimalGame game(GRASS_AND_LAKE);
    // TestBlock passes only for the entries of m_Tests, so this one entry makes (5, 6) the sole
    // bird block.
    game.m_ResourceMap.m_Tests.insert({IAIResourceMap::TEST_FEW_TREES, 5, 6});
    game.Configure(Amounts("    AMOUNT_BIRDS = 3\r\n"));
    game.Init();
    ASSERT_EQ(g_cAnimalMgr.GetBirdBlocks().size(), 1u);
    g_cAnimalMgr.GetAmbientPool();
    game.Tick();
    CAmbientEffectPool& pool = g_cAnimalMgr.GetAmbientPool();
    EXPECT_EQ(pool.GetEffectCount(14), 3);
    EXPECT_EQ(g_cAnimalMgr.GetSpawner()->GetCreated(CAmbientAnimalSpawner::BIRDS), 3);
    // Each started on a cell of the block and has made at most one hop of
    // two cells since.
    int nearBlock = 0;
    // A pass has to be opened with BeginFrame. Then BeginRow gives a row's first record and
    // NextInRow the following ones until it returns null.
    pool.BeginFrame(0, 0, 640, 480, 255);
    for (int y = 90; y < 120; ++y)
        for (const SGfxEffectDraw* d = pool.BeginRow(y); d; d = pool.NextInRow())
        {
            EXPECT_EQ(d->m_eSource, SGfxEffectDraw::SOURCE_EFFECT);
            EXPECT_EQ(d->m_iEntry, 14);
            // Block (5, 6) covers columns 80 to 95 and rows 96 to 111. Two cells more on each side
            // give 78 to 97 and 94 to 113.
            nearBlock += d->m_iMapX >= 78 && d->m_iMapX < 98 && d->m_iMapY >= 94 && d->m_iMapY < 114 ? 1 : 0;
        }
    EXPECT_EQ(nearBlock, 3);
}

TEST(AmbientAnimalTest, BirdBlockWithoutBirdCellsDrawsABoundedNumberOfBlocks)
{
    CAnimalGame game(GRASS_AND_LAKE);
    // The block covers cells 192 to 207 both ways, all within the lake of radius 40 around (200,
    // 200). It passes the tree test but offers no cell for a bird.
    game.m_ResourceMap.m_Tests.insert({IAIResourceMap::TEST_FEW_TREES, 12, 12});  // in the lake
    game.Configure(Amounts("    AMOUNT_BIRDS = 4\r\n"));
    game.Init();
    // Taken after Init, so that only the draws of the one tick are counted.
    const uint32_t before = g_cAnimalMgr.GetRandomState();
    game.Tick();
    EXPECT_EQ(g_cAnimalMgr.GetAmbientPool().GetEffectCount(14), 0);
    int draws = 0;
    // The draws are counted by stepping the saved state forward until it equals the present one.
    // The limit of 1000 ends the loop if the states never meet.
    for (uint32_t s = before; s != g_cAnimalMgr.GetRandomState() && draws < 1000; s = RandomStep(s))
        ++draws;
    // Each of the 4 birds draws one block, then up to MAX_EXTRA_BLOCK_DRAWS more, and then gives
    // up. An unbounded search would never return here.
    EXPECT_EQ(draws, 4 * (CAnimalMgr::MAX_EXTRA_BLOCK_DRAWS + 1));
}

// Returns the lowest live id. Ids start at 1, which leaves 0 free to mean that the pool is empty.
int FirstEffectId(const CAmbientEffectPool& pool)
{
    int type = 0, x = 0, y = 0;
    for (int id = 1; id <= CAmbientEffectPool::CAPACITY; ++id)
        if (pool.GetEffectInfo(id, type, x, y))
            return id;
    return 0;
}

// The butterfly hops by the manager's own schedule, or by a future event
// of a saved game, which hops the same local pool in its tick.
TEST(AmbientAnimalTest, ButterflyOverDarkLandVanishesInSmoke)
{
    for (const bool byFutureEvent : {false, true})
    {
        SCOPED_TRACE(byFutureEvent ? "a future event's hop" : "its own hops");
        CAnimalGame game(GRASS_AND_LAKE);
        game.Configure(Amounts(""));
        game.Init();
        CTestView view(60, 60);
        g_cAnimalMgr.CreateButterflyAt(60, 60);
        CAmbientEffectPool& pool = g_cAnimalMgr.GetAmbientPool();
        ASSERT_EQ(Butterflies(pool), 1);
        // The whole map is darkened after the butterfly was created, so its next hop meets dark
        // land wherever it leads.
        for (int i = 0; i < 256 * 256; ++i)
            g_WorldManager.SetFlag(i, CellFlag::DARK_LAND);
        if (byFutureEvent)
        {
            const auto hopAt = [&](uint32_t tick, int effect) {
                // The shifts bind before the bars: the first packed value has the effect id in its
                // low half and 60 in its high half, the second has 60 low and 2 high. The event is
                // posted before the clock is moved to the tick at which it is processed, so the
                // calls need rising ticks. A failed ASSERT_TRUE leaves only this lambda, not the
                // test.
                ASSERT_TRUE(g_pFutureEvents->PostEvent(7, 1, 0, effect | 60 << 16, 60 | 2 << 16));
                game.m_Clock.m_uTick = tick;
                g_pFutureEvents->ProcessTick();
            };
            const int butterfly = FirstEffectId(pool);
            ASSERT_NE(butterfly, 0);
            // The pool holds one record, so the next id is not in use and the event must leave the
            // butterfly alone.
            hopAt(1, butterfly + 1);  // no such animal
            EXPECT_EQ(Butterflies(pool), 1);
            hopAt(2, butterfly);
        }
        else
        {
            for (int i = 0; i < 3; ++i)
                game.Tick();
        }
        EXPECT_EQ(Butterflies(pool), 0);
        EXPECT_EQ(pool.GetEffectCount(64), 1);
        ASSERT_EQ(game.m_Sounds.m_Played.size(), 1u);
        // The sound is played at the cell where the butterfly stood, not at the target of its hop.
        EXPECT_EQ(game.m_Sounds.m_Played[0], (std::array<int, 3>{69, 60, 60}));
        EXPECT_EQ(g_cAnimalMgr.GetSpawner()->GetCreated(CAmbientAnimalSpawner::BUTTERFLIES), 0);
    }
}

TEST(AmbientAnimalTest, ExcessButterfliesLeaveOnlyOffScreen)
{
    CAnimalGame game(GRASS_AND_LAKE);
    game.Configure(Amounts(""));
    game.Init();
    CAmbientEffectPool& pool = g_cAnimalMgr.GetAmbientPool();
    {
        CTestView view(60, 60);
        for (int i = 0; i < 3; ++i)
            g_cAnimalMgr.CreateButterflyAt(60, 60);
        // No butterfly amount is configured, so all three count as excess.
        EXPECT_EQ(g_cAnimalMgr.GetSpawner()->GetExcess(CAmbientAnimalSpawner::BUTTERFLIES), 3);
        for (int i = 0; i < 20; ++i)
            game.Tick();
        EXPECT_EQ(Butterflies(pool), 3);
    }
    // The first view was destroyed at the closing brace and put back the previous graphics
    // library. This one looks 140 columns away, far beyond the 20 cells that count as on screen.
    CTestView away(200, 20);
    for (int i = 0; i < 100; ++i)
        game.Tick();
    EXPECT_EQ(Butterflies(pool), 0);
    EXPECT_EQ(g_cAnimalMgr.GetSpawner()->GetExcess(CAmbientAnimalSpawner::BUTTERFLIES), 0);
    EXPECT_EQ(g_cAnimalMgr.GetSpawner()->GetCreated(CAmbientAnimalSpawner::BUTTERFLIES), 0);
    // A hop still scheduled for a removed butterfly would name a record that is no longer its own.
    EXPECT_EQ(g_cAnimalMgr.GetAmbientScheduler().GetCount(), 0);
}

TEST(AmbientAnimalTest, WaterAnimalsAndFishShowOnlyNearTheView)
{
    CAnimalGame game(GRASS_AND_LAKE);
    for (int x = 195; x < 205; ++x)
        g_WorldManager.SetResource(g_WorldManager.GetCellIndex(x, 200), 0x05);
    // Block (12, 12) covers cells 192 to 207 both ways, so it contains the ten resource cells set
    // above.
    game.m_ResourceMap.m_aBlocks[12][12].m_wFishValue = 50;
    game.Configure(Amounts(""));
    game.Init();
    CAmbientEffectPool& pool = g_cAnimalMgr.GetAmbientPool();
    int most = 0;
    {
        CTestView overLand(40, 40);
        for (int i = 0; i < 400; ++i)
        {
            game.Tick();
            // The highest count of all ticks is kept, so an animal that came and went between two
            // checks would still show.
            most = std::max(most, pool.GetLiveCount());
        }
    }
    EXPECT_EQ(most, 0);
    CTestView overLake(200, 200);
    std::set<int> animations;
    // The pool is drawn after every tick and the animations are gathered in a set, since an animal
    // need not be there at the end.
    for (int i = 0; i < 2000; ++i)
    {
        game.Tick();
        pool.BeginFrame(0, 0, 640, 480, 255);
        for (int y = 150; y < 250; ++y)
            for (const SGfxEffectDraw* d = pool.BeginRow(y); d; d = pool.NextInRow())
            {
                // No butterflies or birds are configured, so every record drawn has to be a water
                // animal or a fish.
                EXPECT_EQ(d->m_eSource, SGfxEffectDraw::SOURCE_ANIMAL);
                animations.insert(d->m_iEntry);
                EXPECT_LT(GetHexDistance(d->m_iMapX - 200, d->m_iMapY - 200), 40);
            }
    }
    const int dolphin = GetAnimalAnimations(AnimalType::DOLPHIN).m_iWalk;
    const int shark = GetAnimalAnimations(AnimalType::SHARK).m_iWalk;
    // Dolphin and shark share land type 7, so either will do. Fish depend on the block's fish
    // value and are asked for separately.
    EXPECT_TRUE(animations.count(dolphin) || animations.count(shark));
    EXPECT_TRUE(animations.count(GetAnimalAnimations(AnimalType::FISH).m_iWalk));
}
}  // namespace
