// A saved game's owner layer names players 0 to 8; a larger number is a
// damaged saved game, refused before any layer is kept.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "WorldCore/GameType.h"
#include "WorldCore/WorldManager.h"
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapFileWriter.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

class OwnerLayerLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The game type has to be in place, with its map size set, before the build below, because
        // BuildFromMapFile is not given a size itself.
        g_pGameType = &m_GameType;
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE));
        m_GameType.m_iMapSize = 32;
        const std::string map = Temp("owner_layer.map");
        WriteMapFile(CMapSource::Parse("size 32\nfill ground 16\nrect owner 10 10 20 20 3\n"), map);
        KZ::CMapFile source;
        source.Open(map, KZ::CMapFile::OPEN_READ, true);
        g_WorldManager.BuildFromMapFile(source, WorldChunk::LANDSCAPE);
        source.Close();
        KZ::CMapFile saved;
        saved.Open(Temp("owner_layer.sav"), KZ::CMapFile::OPEN_WRITE, false);
        g_WorldManager.SaveMap(saved);
        saved.Close();
        // Frees the world that was built to make the saved game, so the layers a test looks at
        // come from its own LoadMap call.
        CGameWorld::FreeWorldMap();
    }
    void TearDown() override
    {
        CGameWorld::Destroy();
        g_pGameType = nullptr;
        // A path may be listed several times, since PatchedOwner registers the same name on each
        // call. Removing a file that is already gone merely returns an error, which is ignored.
        for (const std::string& path : m_Files)
            std::remove(path.c_str());
    }

    std::string Temp(const std::string& name)
    {
        m_Files.push_back(TempPath(name));
        return m_Files.back();
    }

    // The saved game again, with the owner of one cell of the owner layer
    // set to the given number and every other chunk as it was.
    std::string PatchedOwner(int cell, uint8_t owner)
    {
        // Uses TempPath, not Temp, because SetUp has already listed this file for removal.
        KZ::CMapFile in;
        in.Open(TempPath("owner_layer.sav"), KZ::CMapFile::OPEN_READ, true);
        const std::string path = Temp("owner_layer_patched.sav");
        KZ::CMapFile out;
        out.Open(path, KZ::CMapFile::OPEN_WRITE, false);
        for (const KZ::SChunkInfo& chunk : in.ListChunks())
        {
            uint32_t length = 0;
            const uint8_t* data = in.LoadChunk(chunk.m_uType, chunk.m_uSubId, nullptr, &length);
            // The loaded bytes are read-only and belong to the map file until ReleaseChunk, so the
            // change is made in a copy.
            std::vector<uint8_t> bytes(data, data + length);
            // The owner layer holds one byte per cell, so the cell index is also the byte offset.
            // The checked access throws if the chunk is too short to hold that cell.
            if (chunk.m_uType == WorldChunk::OWNERS)
                bytes.at(size_t(cell)) = owner;
            out.WriteChunk(chunk.m_uType, chunk.m_uSubId, length, bytes.data());
            in.ReleaseChunk(chunk.m_uType, chunk.m_uSubId);
        }
        out.Close();
        return path;
    }

    CGameType m_GameType;
    std::vector<std::string> m_Files;
};

TEST_F(OwnerLayerLoadTest, OwnerEightLoadsAndNineIsRefused)
{
    // An index is row times width plus column, here 165.
    const int cell = 5 * 32 + 5;  // unowned grass far from player 3's land
    struct SCase
    {
        uint8_t owner;
        bool loads;
    };
    // 8 and 9 sit on either side of the limit. 255 would also expose a check made on a signed
    // byte, where it reads as -1 and is not above 8.
    for (const SCase c : {SCase{3, true}, SCase{8, true}, SCase{9, false}, SCase{255, false}})
    {
        KZ::CMapFile file;
        file.Open(PatchedOwner(cell, c.owner), KZ::CMapFile::OPEN_READ, true);
        if (c.loads)
        {
            ASSERT_NO_THROW(g_WorldManager.LoadMap(file, 32)) << int(c.owner);
            EXPECT_EQ(g_WorldManager.GetCellOwner(cell), c.owner);
            // Cell (15, 15) lies inside the rectangle given to player 3 in SetUp, so the unpatched
            // part of the layer has to arrive unchanged.
            EXPECT_EQ(g_WorldManager.GetCellOwner(15 * 32 + 15), 3);
        }
        else
        {
            EXPECT_THROW(g_WorldManager.LoadMap(file, 32), CKZInvalidMapException) << int(c.owner);
            // A refused load must not leave a partly filled world behind.
            EXPECT_FALSE(g_WorldManager.HasLayers()) << int(c.owner);
        }
        CGameWorld::FreeWorldMap();
    }
}
}  // namespace
