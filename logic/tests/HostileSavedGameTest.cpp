// Damaged saved games, every chunk of the world's table at once: a saved
// Homestead game is copied with one chunk damaged (cut short, its version
// changed, one stored field one past its bound) and the game that loads it
// must refuse it; the same field at its last good value loads. The rows
// of the world's chunk table are taken from the table itself, so a new row
// without a case here fails the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/MapFile.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/SparseMap.h"
#include "WorldCore/WorldManager.h"
#include "economy/ESMgr.h"
#include "economy/EcoSector.h"
#include "logic/WorldChunkTable.h"
#include "logic/tests/RoundTripFixture.h"

namespace
{
using TChunks = std::map<uint16_t, std::vector<uint8_t>>;

// How a row's chunks answer to the two damages every chunk gets.
struct SRowCase
{
    const char* m_pRow;
    bool m_bCutRefused;      // each chunk of the row cut to half its bytes
    bool m_bVersionRefused;  // the first stored number (the version) of a text chunk raised by one
};

// Written from the chunk descriptions: every reader checks its version and
// refuses a record that breaks off; the world layers and the fog are byte
// blocks of a fixed size, which have no version of their own.
constexpr SRowCase ROW_CASES[] = {
    {"world map", true, false},
    {"future events", true, true},
    {"effects", true, true},
    {"sectors", true, true},
    {"map objects", true, true},
    {"decorations", true, true},
    {"piles", true, true},
    {"animals", true, true},
    {"buildings", true, true},
    {"settlers", true, true},
    {"players", true, true},
    {"statistics", true, true},
    {"groups", true, true},
    {"fog of war", true, false},
    {"vehicles", true, true},
    {"script", true, false},
    // The part not built yet writes nothing: nothing to damage.
    {"computer players", false, false},
    // A damaged trade table loads as a fresh one.
    {"international trade", false, false},
};

bool IsText(const std::vector<uint8_t>& bytes)
{
    return !bytes.empty() && bytes.back() == 0 && bytes.front() == ' ';
}

std::vector<std::string> Tokens(const std::vector<uint8_t>& bytes)
{
    std::istringstream in(std::string(bytes.begin(), bytes.end() - 1));
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

std::vector<uint8_t> Text(const std::vector<std::string>& tokens)
{
    std::string text;
    for (const std::string& token : tokens)
        text += " " + token + " ";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

class HostileSavedGameTest : public RoundTripFixture
{
protected:
    static constexpr uint32_t SAVED_AT = 40;
    static constexpr const char* DAMAGED = "Damaged.exe";

    // Homestead at its saving tick, with what the case adds, stored; the
    // chunks of the saved game.
    void SaveHomestead(const std::function<void()>& add = {})
    {
        StartGame(BundledMapPath("Homestead"));
        while (m_pClock->m_uTick < SAVED_AT)
            Tick();
        if (add)
            add();
        m_Saved = (m_Folder / "Save" / "Intact.exe").string();
        StoreWorld(m_Saved);
        KZ::CMapFile file;
        file.Open(m_Saved, KZ::CMapFile::OPEN_READ, true);
        for (const KZ::SChunkInfo& info : file.ListChunks())
        {
            uint32_t length = 0;
            const uint8_t* data = file.LoadChunk(info.m_uType, info.m_uSubId, nullptr, &length);
            ASSERT_NE(data, nullptr);
            m_Chunks[info.m_uType].assign(data, data + length);
            file.ReleaseChunk(info.m_uType, info.m_uSubId);
        }
        file.Close();
    }

    // The saved game with some chunks replaced, loaded by a new game:
    // whether the game could be created.
    bool LoadWith(const TChunks& replaced)
    {
        KZ::CMapFile file;
        file.Open((m_Folder / "Save" / DAMAGED).string(), KZ::CMapFile::OPEN_WRITE, false);
        for (const auto& [id, bytes] : m_Chunks)
        {
            const auto damaged = replaced.find(id);
            const std::vector<uint8_t>& written = damaged != replaced.end() ? damaged->second : bytes;
            file.WriteChunk(id, 0, uint32_t(written.size()), written.data());
        }
        file.Close();
        const std::string map = m_pType->m_MapPath;
        EndGame();
        m_LoadSavedGame = DAMAGED;
        m_uLoadStartingTick = SAVED_AT;
        StartGame(map);
        m_LoadSavedGame.clear();
        return m_bCreated;
    }

    // The text chunk with the token at the index set to the value.
    std::vector<uint8_t> WithToken(uint16_t chunk, size_t index, int64_t value) const
    {
        std::vector<std::string> tokens = Tokens(m_Chunks.at(chunk));
        EXPECT_LT(index, tokens.size());
        if (index < tokens.size())
            tokens[index] = std::to_string(value);
        return Text(tokens);
    }

    std::string m_Saved;
    TChunks m_Chunks;
};
}  // namespace

TEST_F(HostileSavedGameTest, EveryRowRefusesItsChunksCutShortOrOfAnotherVersion)
{
    // One icon, so that half the icon chunk ends before its closing record
    // (whose value byte alone ends the list).
    SaveHomestead([] { g_WorldManager.GetIconLayer()->Insert(5, 8, 17); });
    ASSERT_TRUE(LoadWith({})) << "the intact saved game";
    std::set<std::string> covered;
    for (const SRowCase& c : ROW_CASES)
        covered.insert(c.m_pRow);
    std::set<std::string> loaded;
    for (const SWorldChunkRow* row : CWorldChunkTable::World().GetLoadOrder())
    {
        loaded.insert(row->m_pszName);
        EXPECT_TRUE(covered.count(row->m_pszName)) << row->m_pszName << " has no case in this test";
    }
    for (const SRowCase& c : ROW_CASES)
    {
        SCOPED_TRACE(c.m_pRow);
        ASSERT_TRUE(loaded.count(c.m_pRow)) << "a case for a row the world's table does not load";
        const auto row = std::find_if(CWorldChunkTable::World().GetLoadOrder().begin(),
                                      CWorldChunkTable::World().GetLoadOrder().end(),
                                      [&](const SWorldChunkRow* r) { return std::string(r->m_pszName) == c.m_pRow; });
        for (const uint16_t id : (*row)->m_ChunkIds)
        {
            SCOPED_TRACE(testing::Message() << "chunk " << id);
            if (!m_Chunks.count(id))
            {
                // Only a part that may be missing writes nothing.
                EXPECT_FALSE((*row)->m_bRequired);
                EXPECT_FALSE(c.m_bCutRefused);
                continue;
            }
            const std::vector<uint8_t>& bytes = m_Chunks.at(id);
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
            if (IsText(bytes))
                cut.push_back(0);
            EXPECT_EQ(LoadWith({{id, cut}}), !c.m_bCutRefused) << "cut short";
            if (IsText(bytes))
            {
                const int64_t version = std::strtoll(Tokens(bytes).front().c_str(), nullptr, 10);
                EXPECT_EQ(LoadWith({{id, WithToken(id, 0, version + 1)}}), !c.m_bVersionRefused) << "version";
            }
        }
    }
}

// Single stored fields at their last good value and one past it, and
// objects of a class their chunk does not hold.
TEST_F(HostileSavedGameTest, StoredNumbersOnePastTheirBoundAreRefused)
{
    // Beside the map's castle an eye-catcher site of the same player: two
    // building lists of player 1.
    constexpr int EYECATCHER = 64;
    int site = 0;
    SaveHomestead([&] { site = GetBuildingMgr().AddBuilding(32, 32, 1, EYECATCHER, true); });
    ASSERT_GT(site, 0);
    const std::vector<std::string> sectors = Tokens(m_Chunks.at(CESMgr::CHUNK_ID));
    const auto marker = std::find(sectors.begin(), sectors.end(), std::to_string(CEcoSector::START_MARKER));
    ASSERT_NE(marker, sectors.end());
    // After the start marker: version, serial, cell count, then the player.
    const size_t sectorPlayer = size_t(marker - sectors.begin()) + 4;
    ASSERT_EQ(sectors[sectorPlayer], "1");

    // Chunk 162: version, count, 720 list heads, 1440 amounts, then the
    // 720 cursors of player 0..8 and type 0..79.
    const std::vector<std::string> buildings = Tokens(m_Chunks.at(CBuildingMgr::CHUNK_BUILDINGS));
    constexpr size_t CURSORS = 2 + 720 + 1440;
    constexpr int CASTLE = 48;
    const int castle = GetBuildingMgr().GetFirstBuildingId(1, CASTLE);
    ASSERT_GT(castle, 0);
    const size_t castleCursor = CURSORS + size_t(1 * 80 + CASTLE);

    // The numbers of the class table: 1 building, 2 settler, 3 pile, 66
    // economy sector. Each object chunk's first object given another class.
    constexpr int64_t BUILDING = 1, SETTLER = 2, PILE = 3;
    constexpr size_t FIRST_BUILDING = CURSORS + 720 + 1;
    ASSERT_EQ(Tokens(m_Chunks.at(CBuildingMgr::CHUNK_BUILDINGS))[FIRST_BUILDING], std::to_string(BUILDING));
    ASSERT_EQ(Tokens(m_Chunks.at(CSettlerMgr::CHUNK_ID))[2], std::to_string(SETTLER));
    ASSERT_EQ(Tokens(m_Chunks.at(PileMgr::CHUNK_ID))[2], std::to_string(PILE));
    ASSERT_EQ(sectors[7], "66");
    // The counts in front of the objects: settlers and piles after the
    // version, sectors after the manager's five numbers.
    const int64_t settlers = std::stoll(Tokens(m_Chunks.at(CSettlerMgr::CHUNK_ID))[1]);
    const int64_t piles = std::stoll(Tokens(m_Chunks.at(PileMgr::CHUNK_ID))[1]);
    const int64_t sectorCount = std::stoll(sectors[6]);
    ASSERT_EQ(settlers, g_pSettlerMgr->GetAliveCount());
    ASSERT_EQ(piles, g_cPileMgr.GetPileCount());
    ASSERT_EQ(sectorCount, g_ESMgr.GetSectorCount());

    struct SCase
    {
        const char* m_pWhat;
        uint16_t m_wChunk;
        size_t m_uIndex;
        int64_t m_iValue;
        bool m_bLoads;
    };
    const SCase cases[] = {
        {"sector of player 8", CESMgr::CHUNK_ID, sectorPlayer, 8, true},
        {"sector of player 9", CESMgr::CHUNK_ID, sectorPlayer, 9, false},
        {"sector of no player", CESMgr::CHUNK_ID, sectorPlayer, 0, false},
        {"cursor on a building of its list", CBuildingMgr::CHUNK_BUILDINGS, castleCursor, castle, true},
        {"cursor on a building of another list", CBuildingMgr::CHUNK_BUILDINGS, castleCursor, site, false},
        {"cursor on no entity", CBuildingMgr::CHUNK_BUILDINGS, castleCursor, 65535, false},
        {"cursor below 0", CBuildingMgr::CHUNK_BUILDINGS, castleCursor, -1, false},
        {"a pile among the buildings", CBuildingMgr::CHUNK_BUILDINGS, FIRST_BUILDING, PILE, false},
        {"a pile among the settlers", CSettlerMgr::CHUNK_ID, 2, PILE, false},
        {"a settler among the piles", PileMgr::CHUNK_ID, 2, SETTLER, false},
        {"a pile among the sectors", CESMgr::CHUNK_ID, 7, PILE, false},
        {"one settler more than stored", CSettlerMgr::CHUNK_ID, 1, settlers + 1, false},
        {"one pile more than stored", PileMgr::CHUNK_ID, 1, piles + 1, false},
        {"one sector more than stored", CESMgr::CHUNK_ID, 6, sectorCount + 1, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        EXPECT_EQ(LoadWith({{c.m_wChunk, WithToken(c.m_wChunk, c.m_uIndex, c.m_iValue)}}), c.m_bLoads);
    }

    // Chunk 180 ends with the inactive lists: their number (9, players 0..8),
    // then each list's length and ids. A list for a player 9 is read and
    // dropped; the ninth, player 8's, is kept.
    std::vector<std::string> lists = sectors;
    ASSERT_GE(lists.size(), 10u);
    const size_t listCount = lists.size() - 10;
    ASSERT_EQ(std::vector<std::string>(lists.begin() + std::ptrdiff_t(listCount), lists.end()),
              (std::vector<std::string>{"9", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    lists[listCount] = "10";
    lists.back() = "1";
    lists.insert(lists.end(), {"701", "1", "702"});
    ASSERT_TRUE(LoadWith({{CESMgr::CHUNK_ID, Text(lists)}}));
    EXPECT_EQ(g_ESMgr.GetInactiveSettlers(8), std::vector<uint16_t>{701});
    for (int player = 0; player < 8; ++player)
        EXPECT_TRUE(g_ESMgr.GetInactiveSettlers(player).empty()) << player;
}
