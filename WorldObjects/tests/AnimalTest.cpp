// Land animals and their manager: population limits, adding and removing,
// the animal's life from spawn to removal, chunk 165, and a game that runs
// alike with and without drawing.

#include "WorldObjects/tests/AnimalFixture.h"

#include <set>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "WorldObjects/Animal/LandAnimal.h"
#include "WorldObjects/Search/SearchRoutines.h"
#include "WorldCore/GridGeometry.h"

namespace
{
const char* const ALL_GRASS = "size 256\nfill ground 16\nfill height 10\n";

// The number after the name sorts a type into a land list: boar, wolf and deer share list 4, the
// bug has 8. The next one says whether it may be hunted. With landPop at 8 and HUNT_PERCENT at 50
// the full-size map gets limits of 20 and 10.
std::string WoodConfig(int landPop = 8)
{
    return AnimalConfig("    LAND_POP = " + std::to_string(landPop) + "\r\n    HUNT_PERCENT = 50\r\n",
                        AnimalSection("ANIMAL_BOAR", 4, 1) + AnimalSection("ANIMAL_WOLF", 4, 0) +
                            AnimalSection("ANIMAL_FOX", 2, 0) + AnimalSection("ANIMAL_DARKBUG", 8, 0) +
                            AnimalSection("ANIMAL_DEERFE", 4, 1, 1));
}

// Fills the cells' own resources and the coarser block map alike, so that both describe the same
// woods. Call it before Init, as the tests here do.
void PlantWoods(CAnimalGame& game)
{
    for (int i = 0; i < g_WorldManager.GetCellCount(); ++i)
        g_WorldManager.SetResource(i, 0x71);
    SAIResourceMapBlock woods;
    woods.m_byLandValue = 255;
    woods.m_wTreeCount = 20;
    game.m_ResourceMap.SetAll(woods);
}

CLandAnimal* AnimalOf(int id)
{
    return dynamic_cast<CLandAnimal*>(g_pMapObjectMgr->GetEntity(id));
}

// Counts by scanning the entities, independently of the manager's own counters, so the two can be
// compared. Killed animals that still hold an id are left out.
int LiveAnimals()
{
    int count = 0;
    for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
        if (const IEntity* e = g_pMapObjectMgr->GetEntity(id); e && e->GetKind() == EntityKind::ANIMAL && !e->IsKilled())
            ++count;
    return count;
}

TEST(AnimalMgrTest, AllLandMapAllowsTwentyAnimalsTenNotHuntable)
{
    CAnimalGame game(ALL_GRASS);
    PlantWoods(game);
    game.Configure(WoodConfig());
    game.Init();
    EXPECT_EQ(g_cAnimalMgr.GetMaxAnimals(), 20);
    EXPECT_EQ(g_cAnimalMgr.GetMaxNonHuntable(), 10);
    // The limits are checked after each tick and not just at the end, since a brief overshoot
    // would be gone again by then.
    for (int tick = 0; tick < 3000; ++tick)
    {
        game.Tick();
        ASSERT_LE(g_cAnimalMgr.GetTotal(), 20);
        ASSERT_LE(g_cAnimalMgr.GetNonHuntable(), 10);
    }
    // Without a lower bound the test would also pass if nothing spawned at all.
    EXPECT_GE(g_cAnimalMgr.GetTotal(), 15);
    EXPECT_EQ(g_cAnimalMgr.GetTotal(), LiveAnimals());
}

TEST(AnimalMgrTest, ASecondAnimalIsRefusedInAnOccupiedBlock)
{
    CAnimalGame game(ALL_GRASS);
    PlantWoods(game);
    // The high population value keeps the overall limit out of the way, so that an occupied block
    // is the reason for a refusal.
    game.Configure(WoodConfig(99));
    game.Init();
    // Cell 40 / 16 gives block 2 on both axes, the block tried below.
    ASSERT_NE(g_cAnimalMgr.AddAnimal(40, 40, 1), 0);
    for (int i = 0; i < 50; ++i)
        g_cAnimalMgr.SpawnInBlock(2, 2);
    EXPECT_EQ(GetEntityGridCell(2, 2).m_awCount[GridList::ANIMALS], 1);
    // The neighbouring block is empty and takes an animal at the first try, which shows that
    // spawning itself works here.
    g_cAnimalMgr.SpawnInBlock(3, 2);
    EXPECT_EQ(GetEntityGridCell(3, 2).m_awCount[GridList::ANIMALS], 1);
    // Blocks past the map's edge hold nothing and are never read.
    for (const auto& [bx, by] : {std::pair{16, 0}, {-1, 3}, {0, -1}, {0, 16}, {63, 63}, {15, 15}})
        for (int i = 0; i < 20; ++i)
            g_cAnimalMgr.SpawnInBlock(bx, by);
    EXPECT_EQ(g_cAnimalMgr.GetTotal(), 3);  // the last block inside takes one
}

TEST(AnimalMgrTest, AddAnimalTakesTypesOneToSixteenOnFreeCells)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(WoodConfig());
    game.Init();
    // An id of 0 means that no animal was added.
    EXPECT_EQ(g_cAnimalMgr.AddAnimal(10, 10, 0), 0);
    EXPECT_EQ(g_cAnimalMgr.AddAnimal(10, 10, 17), 0);
    EXPECT_EQ(g_cAnimalMgr.AddAnimal(10, 10, -1), 0);
    EXPECT_NE(g_cAnimalMgr.AddAnimal(10, 10, 1), 0);
    // WoodConfig has no section for type 16. The type number being in range is enough.
    EXPECT_NE(g_cAnimalMgr.AddAnimal(12, 10, 16), 0);
    EXPECT_EQ(g_cAnimalMgr.AddAnimal(10, 10, 1), 0);  // taken
    // The cell is empty but blocked, which is refused just like a taken one.
    g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(20, 20), CellFlag::BLOCKED);
    EXPECT_EQ(g_cAnimalMgr.AddAnimal(20, 20, 1), 0);
    // Cells run from 0 to 255, so this is one past the edge.
    EXPECT_EQ(g_cAnimalMgr.AddAnimal(256, 10, 1), 0);
    EXPECT_EQ(g_cAnimalMgr.GetTotal(), 2);
    EXPECT_TRUE(g_cAnimalMgr.IsHuntable(1));
    EXPECT_TRUE(g_cAnimalMgr.IsPopulated());  // the hunters' search asks the manager while it is
    EXPECT_FALSE(g_cAnimalMgr.IsHuntable(14));
    EXPECT_FALSE(g_cAnimalMgr.IsHuntable(17));
    EXPECT_EQ(g_cAnimalMgr.GetAnimalInfo(17), nullptr);
    // The types configured for land 4, in ascending order: boar, deer and wolf.
    EXPECT_EQ(g_cAnimalMgr.GetLandList(4), (std::vector<int>{1, 4, 14}));
}

// The hunters' search finds a huntable animal in a hunter's state (bit 24
// or 25) while the game's animals are populated, and nothing once it is over.
TEST(AnimalMgrTest, TheVenisonSearchFindsHuntableAnimalsOnlyWhileTheGameRuns)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(WoodConfig());
    // Calls the search's own test for one cell. It returns the id of the animal found there, or 0.
    const auto venison = [](int x, int y) { return GetSearchTypeInfo(SearchType::VENISON).m_pTest(x, y, 0); };
    game.Init();
    const int boar = g_cAnimalMgr.AddAnimal(12, 12, 1);
    const int wolf = g_cAnimalMgr.AddAnimal(14, 12, 14);
    ASSERT_NE(boar, 0);
    ASSERT_NE(wolf, 0);
    // 0x3000000 is bits 24 and 25 together. Clearing both first makes the outcome independent of
    // the flags a new animal starts with.
    for (const int id : {boar, wolf})
        g_pMapObjectMgr->GetEntity(id)->ClearStateFlags(0x3000000);
    EXPECT_EQ(venison(12, 12), 0);  // neither state bit 24 nor 25
    // 0x1000000 is bit 24 alone, which is enough to be found.
    for (const int id : {boar, wolf})
        g_pMapObjectMgr->GetEntity(id)->SetStateFlags(0x1000000);
    EXPECT_EQ(venison(12, 12), boar);
    EXPECT_EQ(venison(14, 12), 0) << "a wolf is not huntable";
    // The boar still stands on its cell with its bit set, so the empty result that follows comes
    // from the manager no longer being populated.
    g_cAnimalMgr.FreeLists();
    EXPECT_FALSE(g_cAnimalMgr.IsPopulated());
    EXPECT_EQ(venison(12, 12), 0) << "the game is over: nothing is huntable";
}

TEST(AnimalMgrTest, RemoveAnimalActsOnlyOnLivingAnimals)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(WoodConfig());
    game.Init();
    const int wolf = g_cAnimalMgr.AddAnimal(30, 30, 14);
    const int boar = g_cAnimalMgr.AddAnimal(40, 30, 1);
    ASSERT_EQ(g_cAnimalMgr.GetNonHuntable(), 1);
    g_cAnimalMgr.RemoveAnimal(wolf);
    // The second call must not count the wolf out twice: the total stays at 1 and the non-huntable
    // count at 0 rather than -1.
    g_cAnimalMgr.RemoveAnimal(wolf);
    g_cAnimalMgr.RemoveAnimal(0);
    g_cAnimalMgr.RemoveAnimal(1);  // a placeholder settler, not an animal
    EXPECT_EQ(g_cAnimalMgr.GetTotal(), 1);
    EXPECT_EQ(g_cAnimalMgr.GetNonHuntable(), 0);
    EXPECT_FALSE(g_pMapObjectMgr->GetEntity(1)->IsKilled());
    EXPECT_FALSE(g_pMapObjectMgr->GetEntity(boar)->IsKilled());
    // Time for the killed wolf to be cleared away.
    for (int i = 0; i < 40; ++i)
        game.Tick();
    // The wolf's id is free again or taken by someone else: still no effect.
    g_cAnimalMgr.RemoveAnimal(wolf);
    // Compared with a scan and not with 1, because the manager may have spawned others during the
    // ticks.
    EXPECT_EQ(g_cAnimalMgr.GetTotal(), LiveAnimals());
}

TEST(AnimalMgrTest, RaceBoundTypesCountUpToTheMysticLimitAndResetWithTheCounters)
{
    CAnimalGame game(ALL_GRASS);
    g_aPlayerRecords[1].m_iRace = 0;
    g_aPlayerRecords[2].m_iRace = 2;
    g_aPlayerRecords[3].m_iRace = 3;
    // Each race sets the bit of its number: races 0 and 2 give 1 + 4 = 0x5, and the third player's
    // race 3 adds 8 for 0xD.
    EXPECT_EQ(CAnimalMgr::GetPlayerRaceMask(2), 0x5u);
    EXPECT_EQ(CAnimalMgr::GetPlayerRaceMask(3), 0xDu);
    // Block 2 covers cells 32 to 47, so this marks all of it except its outermost ring.
    for (int x = 33; x < 47; ++x)
        for (int y = 33; y < 47; ++y)
            g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::DARK_LAND);
    game.m_ResourceMap.m_aBlocks[2][2].m_byDarkLandValue = 200;
    game.Configure(AnimalConfig("    MAX_MYSTIC = 2\r\n", AnimalSection("ANIMAL_DARKBUG", 8, 0, 0, 3)));
    // The mask has to hold race 3, the one the bug is bound to.
    game.Init(CAnimalMgr::GetPlayerRaceMask(3));
    ASSERT_EQ(g_cAnimalMgr.GetLandList(8), (std::vector<int>{2}));
    for (int i = 0; i < 5; ++i)
    {
        // Unfiling each bug from the position grid lets the block take the
        // next one, so that only the race limit stops them.
        g_cAnimalMgr.SpawnInBlock(2, 2);
        for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
            if (IEntity* e = g_pMapObjectMgr->GetEntity(id); e && e->GetKind() == EntityKind::ANIMAL)
                RemoveEntityFromGridIfLinked(e);
    }
    // Five attempts, yet two bugs: MAX_MYSTIC stops the rest.
    EXPECT_EQ(g_cAnimalMgr.GetAnimalInfo(2)->m_iLivingCount, 2);
    EXPECT_EQ(g_cAnimalMgr.GetTotal(), 2);
    // Clears the numbers only; the two bugs still exist as entities, so the counters no longer
    // match a scan.
    g_cAnimalMgr.ResetCounters();
    EXPECT_EQ(g_cAnimalMgr.GetAnimalInfo(2)->m_iLivingCount, 0);
    EXPECT_EQ(g_cAnimalMgr.GetTotal(), 0);
    EXPECT_EQ(g_cAnimalMgr.GetNonHuntable(), 0);
}

TEST(LandAnimalTest, ShotAnimalDiesLiesThirtyUpdatesAndGoes)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(WoodConfig());
    game.Init();
    const int boar = g_cAnimalMgr.AddAnimal(50, 50, 1);
    CLandAnimal* animal = AnimalOf(boar);
    // One point of damage is enough to kill, and the dying part starts at once.
    animal->Damage(1);
    EXPECT_EQ(animal->GetState(), AnimalState::DYING);
    EXPECT_EQ(animal->GetTaskCode(), AnimalTask::DIE);
    int ticks = 0;
    // The tick limit turns an animal that never reaches DEAD into a failure instead of an endless
    // loop.
    while (animal->GetState() != AnimalState::DEAD && ticks < 100)
    {
        game.Tick();
        ++ticks;
    }
    ASSERT_EQ(animal->GetState(), AnimalState::DEAD);
    // The body rests on the last picture of the dying part.
    EXPECT_EQ(animal->m_byFrame, animal->GetFrameCount() - 1);
    int deadUpdates = 0;
    while (!animal->IsKilled())
    {
        // Not each tick updates the animal, so a change of the death time is what marks an update.
        // The update that kills it is counted separately: 29 changes and the final one make 30.
        const int before = animal->GetDeathTime();
        game.Tick();
        if (!animal->IsKilled() && animal->GetDeathTime() != before)
            ++deadUpdates;
        if (animal->IsKilled())
            ++deadUpdates;
        ASSERT_LT(deadUpdates, 40);
    }
    EXPECT_EQ(deadUpdates, 30);
    EXPECT_EQ(g_cAnimalMgr.GetTotal(), 0);
}

TEST(LandAnimalTest, TypeWithoutDyingPartLiesDeadAtOnce)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(WoodConfig());
    game.Init();
    CLandAnimal* wolf = AnimalOf(g_cAnimalMgr.AddAnimal(50, 50, 14));
    // Four parts, 0 to 3. The boar's list has a fifth, the dying part, so the wolf has nothing to
    // play and skips DYING.
    ASSERT_EQ(wolf->GetOwnJobList().size(), 4u);
    wolf->Damage(1);
    EXPECT_EQ(wolf->GetState(), AnimalState::DEAD);
    EXPECT_EQ(wolf->GetJobPart(), AnimalPart::STAND);
}

TEST(LandAnimalTest, EnclosedAnimalIsRemovedAfterMoreThan150Decisions)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(WoodConfig());
    game.Init();
    // Blocks all neighbouring cells but not the middle one, where the fox can still be added.
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(60 + g_acDirDx[d], 60 + g_acDirDy[d]), CellFlag::BLOCKED);
    CLandAnimal* fox = AnimalOf(g_cAnimalMgr.AddAnimal(60, 60, 6));
    EXPECT_EQ(fox->ChooseWalkDirection(), -1);
    int maxStuck = 0;
    for (int tick = 0; tick < 5000 && !fox->IsKilled(); ++tick)
    {
        // Read before the tick, so the highest value seen is the last one the animal survived. The
        // decision that goes past 150 removes it.
        maxStuck = std::max(maxStuck, fox->GetStuckCounter());
        game.Tick();
    }
    EXPECT_TRUE(fox->IsKilled());
    EXPECT_EQ(maxStuck, 150);
    EXPECT_EQ(fox->GetPosition(), int32_t(PackMapPos(60, 60)));
}

TEST(LandAnimalTest, DarkBugOffDarkLandVanishesInSmoke)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(WoodConfig());
    game.Init();
    const int cell = g_WorldManager.GetCellIndex(70, 70);
    // The bug is added on dark land, which is then taken away beneath it, so its next decision
    // finds the wrong land.
    g_WorldManager.SetFlag(cell, CellFlag::DARK_LAND);
    CLandAnimal* bug = AnimalOf(g_cAnimalMgr.AddAnimal(70, 70, 2));
    g_WorldManager.ClearFlag(cell, CellFlag::DARK_LAND);
    bug->ChooseNextAction();
    EXPECT_TRUE(bug->IsKilled());
    // The smoke is the game's own effect, the same on every machine.
    const SEffectRecord& smoke = CEffects::GetEffects()->GetRecord(CEffects::FIRST_RECORD);
    EXPECT_EQ(smoke.m_byEffectId, 64);
    EXPECT_EQ(smoke.m_bySound, 69);
    EXPECT_EQ(smoke.m_iX, 70);
    EXPECT_EQ(smoke.m_iY, 70);
    EXPECT_EQ(g_cAnimalMgr.GetTotal(), 0);
}

// The whole population's logic, digested: the sync value, the game random
// state and chunk 165.
struct SRunResult
{
    uint32_t m_uSync;
    uint32_t m_uRandom;
    std::string m_Chunk;
    std::vector<uint8_t> m_FutureEvents;  // chunk 142
    std::vector<uint8_t> m_Effects;       // chunk 143
    // The most ambient animals seen at once. Unlike the other fields it depends on the view and
    // may differ between runs.
    int m_iMostAmbient;
};

std::vector<uint8_t> ChunkBytes(IKZChunkObject& object)
{
    uint32_t size = 0;
    // Saving sets size, so this must be a statement of its own before size is used to copy the
    // buffer.
    const std::unique_ptr<uint8_t[]> bytes = SaveChunkObjectToMemory(object, size);
    return std::vector<uint8_t>(bytes.get(), bytes.get() + size);
}

// Plays one game of 900 ticks from a fixed start. The arguments change what is looked at and
// drawn, which must not reach the game's logic.
SRunResult RunGame(bool draw, int viewX, int viewY)
{
    CTestView view(viewX, viewY);
    const char* source =
        "size 256\nfill ground 16\nfill height 10\ndisc ground 200 200 30 5\ndisc landflags 40 200 12 64\n";
    SRunResult result;
    {
        CAnimalGame game(source);
        PlantWoods(game);
        for (int y = 190; y < 212; ++y)
            for (int x = 30; x < 52; ++x)
                g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::DARK_LAND);
        // Blocks are indexed by row first: the square above lies around y 200 and x 40, which is
        // 200 / 16 = 12 and 40 / 16 = 2.
        game.m_ResourceMap.m_aBlocks[12][2].m_byDarkLandValue = 200;
        game.Configure(WoodConfig() + AnimalSection("ANIMAL_DOLPHIN", 7, 0) +
                       "[ANIMAL_DATA]\r\n{\r\n    AMOUNT_BUTTERFLY = 40\r\n    AMOUNT_BIRDS = 40\r\n}\r\n");
        game.Init();
        int most = 0;
        int drawnRecords = 0;
        for (int tick = 0; tick < 900; ++tick)
        {
            game.Tick();
            most = std::max(most, g_cAnimalMgr.GetAmbientPool().GetLiveCount());
            if (!draw)
                continue;
            // Asking for the picture must not alter the animal, so it is done for every land
            // animal after each tick.
            for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
                if (CLandAnimal* a = AnimalOf(id))
                    a->GetDrawInfo();
            // Both row sources the graphics library draws from.
            IGfxEffects* rows[] = {&g_cAnimalMgr.GetAmbientPool(), CEffects::GetEffects()};
            for (IGfxEffects* source : rows)
            {
                // A frame has to be begun before its rows are read. Each row is then followed
                // until it returns null.
                source->BeginFrame(0, 0, 640, 480, 255);
                for (int y = 0; y < 256; ++y)
                    for (const SGfxEffectDraw* d = source->BeginRow(y); d; d = source->NextInRow())
                        drawnRecords += d->m_iFrame >= 0 ? 1 : 0;
            }
        }
        result = {game.m_pMgr->GetSyncValue(), game.m_Clock.m_uRandomState, g_cAnimalMgr.StoreText(),
                  ChunkBytes(*g_pFutureEvents), ChunkBytes(*CEffects::GetEffects()), most};
        // Just the view over the lake is sure to have something to draw; the other one may stay
        // empty.
        if (draw && viewX > 100)
        {
            EXPECT_GT(drawnRecords, 0);
        }
        // Equal results would mean little if no animal had lived in the game.
        EXPECT_GT(g_cAnimalMgr.GetTotal(), 0);
    }
    return result;
}

// The second run adds drawing to the first and the third also moves the view, so a mismatch tells
// which of the two leaks into the logic.
TEST(AnimalDeterminismTest, ViewsAndDrawingLeaveTheGameAlike)
{
    const SRunResult plain = RunGame(false, 10, 10);
    const SRunResult drawn = RunGame(true, 10, 10);
    const SRunResult elsewhere = RunGame(true, 200, 200);
    EXPECT_EQ(plain.m_uSync, drawn.m_uSync);
    EXPECT_EQ(plain.m_uRandom, drawn.m_uRandom);
    EXPECT_EQ(plain.m_Chunk, drawn.m_Chunk);
    EXPECT_EQ(plain.m_uSync, elsewhere.m_uSync);
    EXPECT_EQ(plain.m_uRandom, elsewhere.m_uRandom);
    EXPECT_EQ(plain.m_Chunk, elsewhere.m_Chunk);
    EXPECT_EQ(plain.m_FutureEvents, drawn.m_FutureEvents);
    EXPECT_EQ(plain.m_FutureEvents, elsewhere.m_FutureEvents);
    EXPECT_EQ(plain.m_Effects, drawn.m_Effects);
    EXPECT_EQ(plain.m_Effects, elsewhere.m_Effects);
    // The view over the lake shows water animals; the other does not.
    EXPECT_EQ(plain.m_iMostAmbient, 0);
    EXPECT_GT(elsewhere.m_iMostAmbient, 0);
}
}  // namespace
