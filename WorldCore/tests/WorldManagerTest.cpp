/*
 * Takes the world's cell layers through building from a map file, saving, loading, refusal of data
 * that does not fit, and changes by walking and by ground or pile calls. Maps are written as short
 * text, turned into temporary map files and built by BuildFrom, which passes the size through the
 * global game type. Results are read from the global world, tiling and sector managers, so the
 * fixture creates and destroys the world around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "WorldCore/GameType.h"
#include "WorldCore/WorldGraphics.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"
#include "logic/GameWorld.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"
#include "tools/mapmaker/MapFileWriter.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// Writes a map source as a map file and builds the world from it.
class CWorldManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the world is created and cleared after it is destroyed, so the world never
        // outlives the game type it may read.
        g_pGameType = &m_GameType;
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE));
    }
    void TearDown() override
    {
        CGameWorld::Destroy();
        g_pGameType = nullptr;
        for (const auto& path : m_Files)
            std::remove(path.c_str());
    }

    // Lists the file for removal in TearDown. Tests that take a path from TempPath directly have
    // to add it to m_Files themselves.
    std::string WriteMap(const std::string& source, const std::string& name)
    {
        const std::string path = TempPath(name);
        WriteMapFile(CMapSource::Parse(source), path);
        m_Files.push_back(path);
        return path;
    }

    // The size comes from the caller and not from the file, which lets a test claim a size the
    // file does not have.
    void BuildFrom(const std::string& path, int size)
    {
        m_GameType.m_iMapSize = size;
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_READ, true);
        g_WorldManager.BuildFromMapFile(file, WorldChunk::LANDSCAPE);
        file.Close();
    }

    CGameType m_GameType;
    std::vector<std::string> m_Files;
};

// A rectangle is given by two inclusive corners and then a value: the owner line covers columns
// and rows 16 to 25, which is 100 cells for player 2.
const char* const SMALL = R"(
size 32
fill ground 16
rect ground 0 0 31 5 5        # water along the top
cell ground 10 10 28          # a path
cell ground 11 10 29          # a worn path
cell cellflags 12 12 2        # a single-cell object
cell landflags 13 13 0x40     # dark land
cell resource 14 14 0x63      # stone, 3 left
rect owner 16 16 25 25 2
)";

// Returns a copy, because the chunk is released before the function ends. A chunk that cannot be
// loaded gives an empty vector, so callers must check for emptiness where absence matters.
std::vector<uint8_t> ChunkBytes(KZ::CMapFile& file, int id)
{
    uint32_t length = 0;
    const uint8_t* data = file.LoadChunk(uint16_t(id), 0, nullptr, &length);
    std::vector<uint8_t> bytes = data ? std::vector<uint8_t>(data, data + length) : std::vector<uint8_t>{};
    if (data)
        file.ReleaseChunk(uint16_t(id), 0);
    return bytes;
}
}  // namespace

TEST_F(CWorldManagerTest, BuildsTheLayersFromAMapFile)
{
    BuildFrom(WriteMap(SMALL, "wm_small.map"), 32);
    CWorldManager& w = g_WorldManager;
    ASSERT_TRUE(w.HasLayers());
    EXPECT_EQ(w.GetWidth(), 32);
    EXPECT_EQ(w.GetCellCount(), 32 * 32);
    const auto cell = [&](int x, int y) { return w.GetCellIndex(x, y); };
    EXPECT_EQ(w.GetGroundType(cell(3, 3)), 5);
    EXPECT_TRUE(w.HasFlag(cell(3, 3), CellFlag::BLOCKED));   // water
    // This cell is grass like its neighbours and is blocked merely for lying in column 0.
    EXPECT_TRUE(w.HasFlag(cell(0, 20), CellFlag::BLOCKED));  // border
    EXPECT_FALSE(w.HasFlag(cell(20, 20), CellFlag::BLOCKED));
    EXPECT_EQ(w.GetWalkCountLayer()->GetMoveCost(size_t(cell(10, 10))), MoveCost::PATH);
    EXPECT_EQ(w.GetWalkCountLayer()->GetMoveCost(size_t(cell(11, 10))), MoveCost::WORN_PATH);
    // The map stores no walks, so the count is derived from the ground. Type 29 starts at 15, the
    // same count at which walking turns grass into type 29.
    EXPECT_EQ(w.GetWalkCountLayer()->GetWalkCount(size_t(cell(11, 10))), 15);
    EXPECT_EQ(w.GetWalkCountLayer()->GetMoveCost(size_t(cell(12, 12))), MoveCost::OBJECT);
    EXPECT_EQ(w.GetWalkCountLayer()->GetMoveCost(size_t(cell(20, 20))), MoveCost::NORMAL);
    EXPECT_TRUE(w.HasFlag(cell(13, 13), CellFlag::DARK_LAND));
    EXPECT_EQ(w.GetResource(cell(14, 14)), 0x63);
    EXPECT_EQ(w.GetCellOwner(cell(20, 20)), 2);
    EXPECT_EQ(w.GetCellOwner(cell(3, 3)), 0);
    EXPECT_EQ(g_Tiling.GetOwnerLandCells(2), 100);
    // Every economy sector went through the sector manager.
    EXPECT_EQ(g_ESMgr.GetSectorCount(), 1);
    // The sector is exactly player 2's rectangle. The unowned grass around it forms no sector, or
    // the count above would be higher.
    EXPECT_EQ(g_ESMgr.GetCellCount(g_Tiling.GetEcoSector(cell(20, 20))), 100);
}

TEST_F(CWorldManagerTest, LayersRoundTripByteForByte)
{
    BuildFrom(WriteMap(SMALL, "wm_small.map"), 32);
    CWorldManager& w = g_WorldManager;
    // Puts recognisable values into several layers, so that the comparison below does not merely
    // match zeros with zeros. The icons of row 8 go in with column 5 before column 3 to involve
    // the ordering too.
    w.SetMovingEntityId(w.GetCellIndex(20, 20), 77);
    w.SetPileId(w.GetCellIndex(21, 21), 99);
    w.GetIconLayer()->Insert(5, 8, 17);
    w.GetIconLayer()->Insert(3, 8, 12);
    w.GetIconLayer()->Insert(9, 9, 4);
    g_Tiling.BlockCell(22, 22);

    const std::string first = TempPath("wm_save1.sav");
    const std::string second = TempPath("wm_save2.sav");
    m_Files.push_back(first);
    m_Files.push_back(second);
    {
        KZ::CMapFile file;
        file.Open(first, KZ::CMapFile::OPEN_WRITE, false);
        w.SaveMap(file);
        file.Close();
    }
    // Drops the layers in memory, so the values checked after loading can come from nowhere but
    // the file.
    CGameWorld::FreeWorldMap();
    {
        KZ::CMapFile file;
        file.Open(first, KZ::CMapFile::OPEN_READ, true);
        w.LoadMap(file, 32);
        file.Close();
    }
    EXPECT_EQ(w.GetMovingEntityId(w.GetCellIndex(20, 20)), 77);
    EXPECT_EQ(w.GetCellOwner(w.GetCellIndex(20, 20)), 2);
    w.GetIconLayer()->SelectRow(8);
    EXPECT_EQ(w.GetIconLayer()->GetInRow(3), 12);
    EXPECT_EQ(w.GetIconLayer()->GetInRow(5), 17);
    EXPECT_EQ(w.GetIconLayer()->GetInRow(4), 0);
    {
        // Saves again from the loaded state. Anything lost, reordered or altered on the way in
        // shows up as a difference between the two files.
        KZ::CMapFile file;
        file.Open(second, KZ::CMapFile::OPEN_WRITE, false);
        w.SaveMap(file);
        file.Close();
    }
    KZ::CMapFile a;
    KZ::CMapFile b;
    a.Open(first, KZ::CMapFile::OPEN_READ, true);
    b.Open(second, KZ::CMapFile::OPEN_READ, true);
    for (int id : {200, 201, 202, 204, 205, 206, 207, 208, 209, 210})
    {
        const auto bytesA = ChunkBytes(a, id);
        // Checked first because two missing chunks would compare as equal.
        EXPECT_FALSE(bytesA.empty()) << id;
        EXPECT_EQ(bytesA, ChunkBytes(b, id)) << "chunk " << id;
    }
    // A save leaves nothing under 203, which is why the loop above passes over that number.
    EXPECT_TRUE(ChunkBytes(a, 203).empty());
    // Three icons: three records and the closing one.
    EXPECT_EQ(ChunkBytes(a, 204).size(), 4u * 12);
    // One byte per cell, so the offset is the cell index: 20 * 32 + 20 = 660, inside player 2's
    // rectangle.
    EXPECT_EQ(ChunkBytes(a, 210)[size_t(w.GetCellIndex(20, 20))], 2);
}

TEST_F(CWorldManagerTest, RefusesMapsThatDoNotFitTheirSize)
{
    const std::string path = WriteMap("size 32\nfill ground 16\n", "wm_fit.map");
    // Sizes the layers cannot hold are refused before anything is read.
    for (int size : {0, 20, 48, 2048, -16})
    {
        // 20 and 48 are not powers of two, unlike the sizes that build in this file. 2048 is one
        // and is still refused, so there is an upper limit as well.
        EXPECT_THROW(BuildFrom(path, size), CKZInvalidMapException) << size;
        EXPECT_FALSE(g_WorldManager.HasLayers()) << size;
    }
    // A size larger than the chunks: the chunks are too short.
    EXPECT_THROW(BuildFrom(path, 64), CKZInvalidMapException);
    // 64 is a valid size in itself, so the refusal has to come from the chunk length: the file
    // describes 32 * 32 = 1024 cells where 4096 are needed.
    EXPECT_FALSE(g_WorldManager.HasLayers());

    // A map file without its object chunk.
    const std::string bare = TempPath("wm_bare.map");
    m_Files.push_back(bare);
    {
        // The size is valid and matches the landscape, which leaves the absent object chunk as the
        // reason for the refusal.
        const CMapSource map = CMapSource::Parse("size 16\nfill ground 16\n");
        const auto land = map.GetLandscapeChunk();
        KZ::CMapFile file;
        file.Open(bare, KZ::CMapFile::OPEN_WRITE, false);
        file.WriteChunk(WorldChunk::LANDSCAPE, 0, uint32_t(land.size()), land.data());
        file.Close();
    }
    EXPECT_THROW(BuildFrom(bare, 16), CKZInvalidMapException);

    // A saved game whose layer chunks are shorter or longer than the map,
    // or whose owner layer names a player above 8.
    BuildFrom(path, 32);
    const std::string saved = TempPath("wm_short.sav");
    m_Files.push_back(saved);
    {
        KZ::CMapFile file;
        file.Open(saved, KZ::CMapFile::OPEN_WRITE, false);
        g_WorldManager.SaveMap(file);
        file.Close();
    }
    for (int size : {64, 24, 16})
    {
        KZ::CMapFile file;
        file.Open(saved, KZ::CMapFile::OPEN_READ, true);
        // At size 16 the saved layers hold 1024 cells for a map of 256. Surplus data is refused
        // too, not cut down to fit.
        EXPECT_THROW(g_WorldManager.LoadMap(file, size), CKZInvalidMapException) << size;
        EXPECT_FALSE(g_WorldManager.HasLayers());
    }
}

TEST_F(CWorldManagerTest, IconLayerRejectsRecordsOutsideTheMap)
{
    // Builds a 16 by 16 world for its icon layer, which the cases below load one after another
    // without rebuilding.
    BuildFrom(WriteMap("size 16\nfill ground 16\n", "wm_icons.map"), 16);
    const std::string saved = TempPath("wm_icons.sav");
    m_Files.push_back(saved);
    struct SRecord
    {
        uint8_t m_byValue;
        uint32_t m_uColumn;
        uint32_t m_uRow;
    };
    struct SCase
    {
        std::vector<SRecord> m_Records;
        size_t m_uCut;  // bytes taken off the end
        bool m_bAccepted;
    };
    const SCase cases[] = {
        {{{5, 15, 15}, {0, 0, 0}}, 0, true},   // last column and row
        {{{5, 16, 0}, {0, 0, 0}}, 0, false},   // column outside
        {{{5, 0, 16}, {0, 0, 0}}, 0, false},   // row outside
        {{{5, 1, 1}}, 0, false},               // no closing record
        {{{5, 1, 1}, {0, 0, 0}}, 11, true},    // the closing record counts by its value byte
        {{{5, 1, 1}}, 1, false},               // a record cut short
    };
    for (const SCase& c : cases)
    {
        std::vector<uint8_t> bytes;
        for (const SRecord& r : c.m_Records)
        {
            // A record is twelve bytes: the value in the first, the column from offset 4 and the
            // row from offset 8, low byte first. The two upper bytes of each number stay zero,
            // which is enough for the small values used here.
            const uint8_t record[12] = {r.m_byValue, 0, 0, 0,
                                        uint8_t(r.m_uColumn), uint8_t(r.m_uColumn >> 8), 0, 0,
                                        uint8_t(r.m_uRow), uint8_t(r.m_uRow >> 8), 0, 0};
            bytes.insert(bytes.end(), record, record + 12);
        }
        // Cutting 11 of 24 bytes leaves 13: one whole record and the zero value byte of the
        // closing one, which is accepted. Cutting 1 of 12 leaves 11, not even one record.
        bytes.resize(bytes.size() - c.m_uCut);
        {
            KZ::CMapFile file;
            file.Open(saved, KZ::CMapFile::OPEN_WRITE, false);
            file.WriteChunk(WorldChunk::ICONS, 0, uint32_t(bytes.size()), bytes.data());
            file.Close();
        }
        KZ::CMapFile file;
        file.Open(saved, KZ::CMapFile::OPEN_READ, true);
        // Loads the icon layer directly and not through LoadMap, so a file holding nothing but the
        // icon chunk will do.
        CHelperObjMap& icons = *g_WorldManager.GetIconLayer();
        if (c.m_bAccepted)
        {
            ASSERT_NO_THROW(icons.Load(file, WorldChunk::ICONS)) << bytes.size();
            const SRecord& first = c.m_Records[0];
            icons.SelectRow(int(first.m_uRow));
            EXPECT_EQ(icons.GetInRow(int(first.m_uColumn)), first.m_byValue);
        }
        else
        {
            EXPECT_THROW(icons.Load(file, WorldChunk::ICONS), CKZInvalidMapException) << bytes.size();
        }
    }
}

TEST_F(CWorldManagerTest, WalkingWearsGrassIntoPaths)
{
    BuildFrom(WriteMap("size 16\nfill ground 16\ncell ground 5 5 5\n", "wm_walk.map"), 16);
    CWorldManager& w = g_WorldManager;
    const int grass = w.GetCellIndex(8, 8);
    // The step numbers are running totals, not steps per row. 9 is the last count that leaves
    // grass alone, and 40 goes on well past the last change.
    const struct
    {
        int m_iSteps;
        uint8_t m_byGround;
        uint8_t m_byCost;
    } table[] = {{9, 16, MoveCost::NORMAL}, {10, 28, MoveCost::PATH}, {15, 29, MoveCost::WORN_PATH},
                 {40, 29, MoveCost::WORN_PATH}};
    int walked = 0;
    for (const auto& row : table)
    {
        // walked carries over between rows, so the row for 10 adds a single step to the 9 already
        // taken.
        for (; walked < row.m_iSteps; ++walked)
            w.IncreaseWalkCount(grass);
        EXPECT_EQ(w.GetGroundType(grass), row.m_byGround) << row.m_iSteps;
        EXPECT_EQ(w.GetWalkCountLayer()->GetMoveCost(size_t(grass)), row.m_byCost) << row.m_iSteps;
    }
    // The count stops at 31 although 40 steps were taken. The surplus is lost, and regrowth starts
    // from 31.
    EXPECT_EQ(w.GetWalkCountLayer()->GetWalkCount(size_t(grass)), 31);
    // Regrowth: down to 10 becomes a path, down to 6 grass again.
    for (int i = 0; i < 21; ++i)
        w.DecreaseWalkCount(grass);
    // 31 less 21 is 10, and the four steps below take it on to 6.
    EXPECT_EQ(w.GetGroundType(grass), 28);
    EXPECT_EQ(w.GetWalkCountLayer()->GetMoveCost(size_t(grass)), MoveCost::PATH);
    for (int i = 0; i < 4; ++i)
        w.DecreaseWalkCount(grass);
    EXPECT_EQ(w.GetGroundType(grass), 16);
    EXPECT_EQ(w.GetWalkCountLayer()->GetMoveCost(size_t(grass)), MoveCost::NORMAL);
    // Water never counts walks.
    const int water = w.GetCellIndex(5, 5);
    w.IncreaseWalkCount(water);
    EXPECT_EQ(w.GetWalkCountLayer()->GetWalkCount(size_t(water)), 0);
}

// Beside water a walked cell still gets the path's move cost, but keeps its
// ground; a graphics library handed the rule answers exactly as the world
// decides, for every cell and ground type.
TEST_F(CWorldManagerTest, GroundChangesFollowTheSimulationsRuleWithOrWithoutALibrary)
{
    BuildFrom(WriteMap("size 16\nfill ground 16\ncell ground 5 5 5\ncell ground 9 3 80\n", "wm_rule.map"), 16);
    CWorldManager& w = g_WorldManager;
    // Cell (6, 5) is directly beside the water at (5, 5).
    const int shore = w.GetCellIndex(6, 5);
    for (int i = 0; i < 15; ++i)
        w.IncreaseWalkCount(shore);
    // 15 walks would turn open grass into type 29. Here the ground rule refuses the change while
    // the move cost follows the count regardless, so the two can differ on a shore.
    EXPECT_EQ(w.GetGroundType(shore), 16);
    EXPECT_EQ(w.GetWalkCountLayer()->GetMoveCost(size_t(shore)), MoveCost::WORN_PATH);

    CHeadlessLumenforge gfx;
    gfx.SetGroundChangeRule(&WorldGraphics::CanChangeGround);
    // The global points at a local object and has to be null again before gfx goes out of scope.
    g_pLumenforge = &gfx;
    // Counts the permitted pairs of cell and type, so that a rule refusing everything could not
    // pass on agreement alone. The 188 remaining cells with four types each make 752.
    int allowed = 0;
    // Starts one cell outside the map and ends one beyond it, so the rule also has to answer for
    // coordinates that have no cell.
    for (int y = -1; y <= 16; ++y)
        for (int x = -1; x <= 16; ++x)
            for (int type : {5, 16, 17, 28, 29, 80})
            {
                const bool rule = WorldGraphics::CanChangeGround(x, y, type);
                EXPECT_EQ(gfx.CanChangeGround(x, y, type), rule) << x << "," << y << " " << type;
                allowed += rule;
            }
    g_pLumenforge = nullptr;
    // 14 by 14 inner cells less the water, its six shore cells and the rock,
    // each for the four walkable land types.
    EXPECT_EQ(allowed, (14 * 14 - 8) * 4);
    // With the library pointer null again, ten walks still make a path, so the world does not need
    // the library for its decision.
    const int grass = w.GetCellIndex(10, 10);
    for (int i = 0; i < 10; ++i)
        w.IncreaseWalkCount(grass);
    EXPECT_EQ(w.GetGroundType(grass), 28);
}

TEST_F(CWorldManagerTest, GroundChangesBlockAndRetile)
{
    BuildFrom(WriteMap("size 32\nfill ground 16\n", "wm_ground.map"), 32);
    CWorldManager& w = g_WorldManager;
    const int cell = w.GetCellIndex(10, 10);
    w.SetGroundTypeAndRetile(cell, 80);  // blocking ground
    EXPECT_TRUE(w.HasFlag(cell, CellFlag::BLOCKED));
    // 0 means the cell belongs to no walk sector, which has to go together with the blocked flag.
    // Walkable ground gets a sector again below.
    EXPECT_EQ(g_Tiling.GetWalkSector(cell), 0);
    w.SetGroundTypeAndRetile(cell, 17);  // slow ground
    EXPECT_FALSE(w.HasFlag(cell, CellFlag::BLOCKED));
    EXPECT_NE(g_Tiling.GetWalkSector(cell), 0);
    w.SetGroundType(cell, 17);
    EXPECT_EQ(w.GetWalkCountLayer()->GetMoveCost(size_t(cell)), MoveCost::SLOW);
    w.SetPileId(cell, 42);
    // A pile is read back as the cell's static object. While it lies there, its move cost takes
    // the place of the slow ground's.
    EXPECT_EQ(w.GetStaticObjectId(cell), 42);
    EXPECT_EQ(w.GetWalkCountLayer()->GetMoveCost(size_t(cell)), MoveCost::OBJECT);
    EXPECT_TRUE(w.HasFlag(cell, CellFlag::SINGLE_OBJECT));
    // Id 0 takes the pile away, and the flag has to go with it.
    w.SetPileId(cell, 0);
    EXPECT_FALSE(w.HasFlag(cell, CellFlag::SINGLE_OBJECT));
    int cells = 0;
    int radius = 0;
    CWorldManager::GetMilitaryInfluence(45, cells, radius);
    EXPECT_EQ(cells, 0);
    EXPECT_EQ(radius, 0);
    // The count and the radius are separate limits: entry 3999 lies at distance 37, inside the
    // radius of 40.
    CWorldManager::GetMilitaryInfluence(47, cells, radius);
    EXPECT_EQ(cells, 3999);
    EXPECT_EQ(radius, 40);
}

TEST_F(CWorldManagerTest, ShippedMapsBuildWithEveryPlayersLand)
{
    const struct
    {
        const char* m_pszName;
        int m_iSize;
        int m_iPlayers;
    } maps[] = {{"TestSmall", 64, 2}, {"TwoIslands", 128, 2}, {"Varied512", 512, 8}};
    for (const auto& m : maps)
    {
        const CMapSource source = CMapSource::ParseFile(std::string(KS_SOURCE_DIR "/data/Map/") + m.m_pszName + ".txt");
        ASSERT_EQ(source.GetSize(), m.m_iSize) << m.m_pszName;
        // Byte 4 of the info chunk holds the number of players.
        EXPECT_EQ(source.GetInfoChunk()[4], m.m_iPlayers) << m.m_pszName;
        const std::string path = TempPath(std::string("wm_") + m.m_pszName + ".map");
        WriteMapFile(source, path);
        m_Files.push_back(path);
        // Frees the previous map's layers before the next size is built.
        CGameWorld::FreeWorldMap();
        BuildFrom(path, m.m_iSize);
        // Players count from 1, since owner 0 marks unowned land.
        for (int player = 1; player <= m.m_iPlayers; ++player)
            EXPECT_GT(g_Tiling.GetOwnerLandCells(player), 100) << m.m_pszName << " player " << player;
        EXPECT_GT(g_Tiling.GetNonLandCellCount(), 0) << m.m_pszName;
        EXPECT_EQ(g_ESMgr.GetSectorCount(), m.m_iPlayers) << m.m_pszName;  // one piece of land each
        EXPECT_TRUE(g_Tiling.CheckArena()) << m.m_pszName;
    }
}
