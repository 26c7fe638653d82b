// A game created to load a saved game reads the world's chunks from the
// folder Save into the world the game's creation set up, and nothing of
// the map's new world; a file it cannot read, or one that lacks a chunk
// the load needs, fails the creation.

#include "BaseLib/MapFile.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "logic/WorldChunkTable.h"
#include "logic/tests/RoundTripFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t SAVED_AT = 40;

class GameLoadTest : public RoundTripFixture
{
protected:
    // Homestead run to the saving tick, then stored under Save\ with the
    // given name, without the rows that hold the left-out chunk.
    void SaveHomestead(const std::string& name, uint16_t leftOut = 0)
    {
        StartGame(BundledMapPath("Homestead"));
        while (m_pClock->m_uTick < SAVED_AT)
            Tick();
        KZ::CMapFile file;
        file.Open((m_Folder / "Save" / name).string(), KZ::CMapFile::OPEN_WRITE, false);
        for (const SWorldChunkRow* row : CWorldChunkTable::World().GetSaveOrder())
            if (std::find(row->m_ChunkIds.begin(), row->m_ChunkIds.end(), leftOut) == row->m_ChunkIds.end())
                row->m_pfnStore(file);
        file.Close();
    }

    // Ends the running game and creates one that loads the saved game.
    bool Load(const std::string& name)
    {
        const std::string map = m_pType->m_MapPath;
        EndGame();
        m_LoadSavedGame = name;
        m_uLoadStartingTick = SAVED_AT;
        StartGame(map);
        m_LoadSavedGame.clear();
        return m_bCreated;
    }
};
}  // namespace

// The loaded world is the saved one: every chunk stores again as it was
// stored, at the saved tick, with the map's buildings, settlers and piles
// once (the new game's build and start steps do not run).
TEST_F(GameLoadTest, ALoadedGameHoldsExactlyTheSavedWorldAtTheSavedTick)
{
    SaveHomestead("Homestead.exe");
    const SChunkBytes saved = AllChunks();
    const int buildings = GetBuildingMgr().GetBuildingCount();
    const uint32_t sync = g_pMapObjectMgr->GetSyncValue();
    ASSERT_TRUE(Load("Homestead.exe"));
    EXPECT_EQ(m_pClock->m_uTick, SAVED_AT);
    EXPECT_EQ(GetBuildingMgr().GetBuildingCount(), buildings);
    EXPECT_EQ(g_pMapObjectMgr->GetSyncValue(), sync);
    const SChunkBytes loaded = AllChunks();
    ASSERT_EQ(loaded.size(), saved.size());
    for (const auto& [id, bytes] : saved)
        EXPECT_TRUE(loaded.at(id) == bytes) << "chunk " << id;
}

// Which names reach the saved game: "Save\" goes in front unless the name
// begins with it; what follows must be a file of that folder, since the
// name may come from another machine: a name that climbs out of the folder
// or into another one is refused even where such a file exists.
TEST_F(GameLoadTest, TheSaveFolderGoesInFrontOfANameThatDoesNotBeginWithIt)
{
    struct SCase
    {
        const char* m_pName;
        bool m_bLoads;
    };
    static const SCase CASES[] = {
        {"Game.exe", true},
        {"Save\\Game.exe", true},
        {"Save/Game.exe", false},  // only the backslash form is the folder's prefix
        {"Other\\Save\\Game.exe", false},
        {"Missing.exe", false},
        {"..\\Outside.exe", false},
        {"Save\\..\\Outside.exe", false},
        {"Inner\\Game.exe", false},
        {"..", false},
    };
    // A saved game beside the folder and one in a folder below it, which a
    // name without the rule would reach.
    SaveHomestead("Game.exe");
    std::filesystem::copy_file(m_Folder / "Save" / "Game.exe", m_Folder / "Outside.exe");
    std::filesystem::create_directories(m_Folder / "Save" / "Inner");
    std::filesystem::copy_file(m_Folder / "Save" / "Game.exe", m_Folder / "Save" / "Inner" / "Game.exe");
    for (const SCase& c : CASES)
    {
        SCOPED_TRACE(c.m_pName);
        SaveHomestead("Game.exe");
        EXPECT_EQ(Load(c.m_pName), c.m_bLoads);
    }
}

// A saved game without a chunk that the load needs fails; one without an
// optional chunk loads. A file damaged in one byte fails its whole-file
// check.
TEST_F(GameLoadTest, AMissingRequiredChunkOrADamagedFileFailsTheLoad)
{
    struct SCase
    {
        const char* m_pName;
        uint16_t m_wLeftOut;
        bool m_bLoads;
    };
    static const SCase CASES[] = {
        {"nothing left out", 0, true},
        {"buildings", uint16_t(CBuildingMgr::CHUNK_BUILDINGS), false},
        {"entity table", uint16_t(CMapObjectMgr::CHUNK_ID), false},
        {"effects (optional)", uint16_t(CEffects::CHUNK_ID), true},
    };
    for (const SCase& c : CASES)
    {
        SCOPED_TRACE(c.m_pName);
        SaveHomestead("Left.exe", c.m_wLeftOut);
        EXPECT_EQ(Load("Left.exe"), c.m_bLoads);
    }

    SaveHomestead("Damaged.exe");
    const std::string path = (m_Folder / "Save" / "Damaged.exe").string();
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(0, std::ios::end);
    const std::streamoff middle = file.tellg() / 2;
    file.seekg(middle);
    const char byte = char(file.get());
    file.seekp(middle);
    file.put(char(byte ^ 0x01));
    file.close();
    EXPECT_FALSE(Load("Damaged.exe"));
}
