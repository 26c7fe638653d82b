// The decorations of the bundled maps on the real frame counts of
// graphics set 5: how many shared instances each type keeps, and a tree
// growing through the set's sprites.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/Persistence.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/SymbolTables.h"
#include "Main/Gfx/GfxFrameCounts.h"
#include "Main/Gfx/GfxManager.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoWorldRows.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Deco/IDecoObject.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"
#include "logic/GameWorld.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
// Copies one chunk, sub-id 0, out of the file, so the bytes stay valid after the chunk is released
// and the file closed. A chunk that does not load gives an empty vector and is not released.
std::vector<uint8_t> Chunk(KZ::CMapFile& file, uint16_t id)
{
    uint32_t length = 0;
    const uint8_t* data = file.LoadChunk(id, 0, nullptr, &length);
    std::vector<uint8_t> bytes = data ? std::vector<uint8_t>(data, data + length) : std::vector<uint8_t>{};
    if (data)
        file.ReleaseChunk(id, 0);
    return bytes;
}

// Each test gets its own graphics manager, symbols and clock, while the archive, the decoration
// manager and the world globals are shared by the process. That is why TearDown and StartGame both
// end the running game explicitly.
class DecoGfxFramesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(CArchiveManager::GetInstance().MountArchive(KS_GAME_DIR "/gfx.lib", 0), ARCHIVE_MOUNTED);
    }
    void SetUp() override
    {
        g_pLumenforge = &m_Lumenforge;
        ASSERT_TRUE(m_Manager.LoadStandardSets());
        // The defines go in before the table is read, since the reader is handed these symbols
        // along with the text.
        m_Symbols.AddDefines(g_aObjectDefines, OBJECT_DEFINE_COUNT);
        std::ifstream file(KS_SOURCE_DIR "/data/GameData/ObjectInfo.xml", std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        DecoObjMgr::Get().LoadObjectInfoText(text.str().data(), text.str().size(), m_Symbols);
        DecoWorldRows::Create();
    }
    void TearDown() override
    {
        // The game goes first, while the decoration rows created in SetUp still exist.
        EndGame();
        DecoWorldRows::Destroy();
        g_pLumenforge = nullptr;
    }

    // A fresh game on a bundled map; the number of cells of each object type.
    std::map<int, int> StartGame(const char* name)
    {
        // A test may start several maps in a row, so the previous world is taken down before the
        // next is created.
        EndGame();
        KZ::CMapFile file;
        file.Open(std::string(KS_GAME_DIR "/Map/") + name, KZ::CMapFile::OPEN_READ, true);
        const std::vector<uint8_t> land = Chunk(file, WorldChunk::LANDSCAPE);
        const std::vector<uint8_t> objects = Chunk(file, WorldChunk::OBJECTS);
        file.Close();
        // The map's side is found from the object chunk, four bytes a cell, in steps of 16. A
        // chunk of 16384 bytes passes 16, 32 and 48 (9216 bytes) and stops at 64, as 64 * 64 * 4
        // is 16384. An empty chunk leaves 16.
        int size = 16;
        while (size_t(size) * size_t(size) * 4 < objects.size())
            size += 16;
        // Create takes the clock's address, so the clock is reset in place and must live as long
        // as the game.
        m_Clock = CGameInfoRecord();
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &m_Clock);
        m_pMgr = g_pMapObjectMgr;
        // The decoration manager outlives each game. It is reset before the new world is built, so
        // that the shared instances counted later belong to this map alone.
        DecoObjMgr::Get().Reset();
        CGameWorld::BuildNewWorld(SWorldMap::FromChunks(size, land.data(), land.size(), objects.data(), objects.size()));
        std::map<int, int> cells;
        // The first of a cell's four bytes is the object type, and 0 means no object, so empty
        // cells do not enter the map.
        for (size_t i = 0; i < objects.size(); i += 4)
            if (objects[i])
                ++cells[objects[i]];
        return cells;
    }
    void EndGame()
    {
        CGameWorld::Destroy();
        m_pMgr = nullptr;
    }

    // The order of these members matters: the counts refer to the manager and the service to the
    // counts, and destruction in reverse order takes the service away first.
    CHeadlessLumenforge m_Lumenforge;
    CGfxManager m_Manager{true};
    CGfxFrameCounts m_Counts{m_Manager};
    TScopedService<IGfxFrameCounts> m_Service{&m_Counts};
    CConfigManager m_Symbols;
    CGameInfoRecord m_Clock;
    CMapObjectMgr* m_pMgr = nullptr;
};

// For each type compared, the capacity must equal the frame count and the instances in use the
// smaller of cells and frames. With 10 frames, 40 cells share 10 instances, while 3 cells use 3.
TEST_F(DecoGfxFramesTest, SharedInstancesPerTypeFollowTheFramesOfSetFive)
{
    for (const char* name : {"TestSmall.map", "TwoIslands.map", "Varied512.map"})
    {
        SCOPED_TRACE(name);
        const std::map<int, int> cells = StartGame(name);
        // With no cells the loop below would check nothing and still pass.
        ASSERT_FALSE(cells.empty());
        for (const auto& [type, count] : cells)
        {
            if (DecoType::IsPlant(type) || DecoType::IsMapStone(type) || DecoType::IsStone(type) ||
                type == DecoType::SHADOW_HERB || type == DecoType::HIVE)
                continue;
            const int first = m_Counts.GetDecoFirstSprite(type);
            EXPECT_GT(first, 0) << "type " << type << " has no sprites in set 5";
            // A growing type is measured at its fourth sprite, first + 3, the one the tree in the
            // next test ends on. Other types are measured at their first sprite.
            const int frames = m_Counts.GetDecoFrameCount(first + (DecoType::IsGrowing(type) ? 3 : 0));
            // The set keeps within the 25 shared instances of a type.
            EXPECT_GE(frames, 1) << type;
            EXPECT_LE(frames, SSharedInstances::SLOT_COUNT) << type;
            const SSharedInstances& shared = DecoObjMgr::Get().GetSharedInstances(type);
            EXPECT_EQ(shared.m_cCapacity, frames) << type;
            EXPECT_EQ(shared.m_cCount, std::min(count, frames)) << type;
        }
    }
}

TEST_F(DecoGfxFramesTest, ATreeGrowsThroughTheSetsSpritesIntoTheSharedTree)
{
    StartGame("TestSmall.map");
    const int first = m_Counts.GetDecoFirstSprite(3);
    const int id = DecoObjMgr::Get().CreateObject(30, 50, 3, 0, false);
    ASSERT_GT(id, 0);
    // Checked before any tick, while the id still names the newly planted tree at its first
    // sprite.
    EXPECT_EQ(static_cast<IDecoObject*>(m_pMgr->GetEntity(id))->GetSprite(), first);
    for (int tick = 0; tick < 3721; ++tick)
        m_pMgr->LogicUpdate();
    // The grown tree is looked up through its cell and not by the old id, because growth ends in
    // the shared instance that the cell refers to.
    const IEntity* grown = m_pMgr->GetEntity(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(30, 50)));
    ASSERT_NE(grown, nullptr);
    const auto* tree = static_cast<const IDecoObject*>(grown);
    EXPECT_TRUE(tree->IsStatic());
    EXPECT_EQ(tree->GetSprite(), first + 3);
    EXPECT_EQ(tree->GetFrameCount(), m_Counts.GetDecoFrameCount(first + 3));
}
}  // namespace
