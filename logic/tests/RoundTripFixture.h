#pragma once
// A running game saved between two ticks through the world's chunk table,
// destroyed, and created again as a loaded game from what was saved, as
// the saved-game load does; and the stored bytes of single chunks, to
// compare what two worlds would save.

#include "BaseLib/MapFile.h"
#include "WorldCore/GameChunkGeneral.h"
#include "logic/Game.h"
#include "logic/GameWorld.h"
#include "logic/Logic.h"
#include "logic/LogicRingBuffer.h"
#include "logic/WorldChunkTable.h"
#include "logic/tests/GameFixture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

class RoundTripFixture : public GameFixture
{
protected:
    using SChunkBytes = std::map<uint16_t, std::vector<uint8_t>>;

    void SetUp() override
    {
        // The load reads from the folder Save under the working folder: a
        // folder of this test's own.
        m_Folder = std::filesystem::temp_directory_path() / ("ks_roundtrip_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder / "Save");
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder);
    }

    void TearDown() override
    {
        GameFixture::TearDown();
        std::filesystem::current_path(m_Previous);
        std::filesystem::remove_all(m_Folder);
    }

    // A copy of the saved game with the chunk of the type replaced by the
    // bytes, or left out for none.
    static void CopyReplacingChunk(const char* from, const char* to, uint16_t type, const std::vector<uint8_t>& bytes)
    {
        CGameWorld::SetGameFolder(KS_GAME_DIR);  // the stub of the copy
        KZ::CMapFile source;
        source.Open(from, KZ::CMapFile::OPEN_READ, true);
        KZ::CMapFile copy;
        copy.Open(to, KZ::CMapFile::OPEN_WRITE | KZ::CMapFile::OPEN_SAVED_GAME, false);
        for (const KZ::SChunkInfo& chunk : source.ListChunks())
        {
            uint32_t length = 0, count = 0;
            const uint8_t* data = source.LoadChunk(chunk.m_uType, 0, &count, &length);
            if (chunk.m_uType != type)
                copy.WriteChunk(chunk.m_uType, 0, length, data, count);
            else if (!bytes.empty())
                copy.WriteChunk(type, 0, uint32_t(bytes.size()), bytes.data(), count);
            source.ReleaseChunk(chunk.m_uType, 0);
        }
        copy.Close();
        source.Close();
    }

    // The chunk of the type as the saved game holds it.
    static std::vector<uint8_t> ChunkOf(const char* path, uint16_t type)
    {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_READ, true);
        uint32_t length = 0;
        const uint8_t* data = file.LoadChunk(type, 0, nullptr, &length);
        std::vector<uint8_t> bytes;
        if (data)
            bytes.assign(data, data + length);
        file.ReleaseChunk(type, 0);
        file.Close();
        return bytes;
    }

    static void StoreWorld(const std::string& path)
    {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_WRITE, false);
        CWorldChunkTable::World().Store(file);
        file.Close();
    }

    // The unpacked bytes of the named chunks as the running world stores
    // them now.
    SChunkBytes StoredChunks(std::span<const uint16_t> ids) const
    {
        const std::string path = (m_Folder / "chunks.sav").string();
        StoreWorld(path);
        SChunkBytes chunks;
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_READ, true);
        for (const uint16_t id : ids)
        {
            uint32_t count = 0, length = 0;
            const uint8_t* data = file.LoadChunk(id, 0, &count, &length);
            EXPECT_NE(data, nullptr) << "chunk " << id;
            if (!data)
                continue;
            chunks[id].assign(data, data + length);
            file.ReleaseChunk(id, 0);
        }
        file.Close();
        return chunks;
    }

    // Every chunk of the world that a load reads back, as the running world
    // stores it; the computer players write none yet.
    SChunkBytes AllChunks() const
    {
        std::vector<uint16_t> ids;
        for (const SWorldChunkRow* row : CWorldChunkTable::World().GetSaveOrder())
            if (row->m_iLoadStep > 0)
                for (const uint16_t id : row->m_ChunkIds)
                    if (id != 150)
                        ids.push_back(id);
        return StoredChunks(ids);
    }

    // Each expected chunk equals the actual one; else where they part.
    static void ExpectSameChunks(const SChunkBytes& expected, const SChunkBytes& actual, const char* when)
    {
        for (const auto& [id, bytes] : expected)
        {
            const auto it = actual.find(id);
            ASSERT_NE(it, actual.end()) << "chunk " << id << " " << when;
            const std::vector<uint8_t>& other = it->second;
            const auto diff = std::mismatch(bytes.begin(), bytes.end(), other.begin(), other.end());
            if (diff.first == bytes.end() && diff.second == other.end())
                continue;
            // The chunks are mostly text: show where they part.
            const size_t at = size_t(diff.first - bytes.begin());
            const size_t from = at > 60 ? at - 60 : 0;
            const auto excerpt = [&](const std::vector<uint8_t>& b) {
                return std::string(b.begin() + long(std::min(from, b.size())), b.begin() + long(std::min(at + 60, b.size())));
            };
            ADD_FAILURE() << "chunk " << id << " " << when << " differs at byte " << at << " of " << bytes.size()
                          << "/" << other.size() << "\nexpected: ..." << excerpt(bytes) << "\nactual:   ..."
                          << excerpt(other);
        }
    }

    // Saves the game, ends it and creates it again as a game that loads
    // what was saved; nothing is carried over but the file.
    void StoreAndStartAgain(const char* name = SAVED_GAME)
    {
        EXPECT_FALSE(g_pLogicRingBuffer->NotEmpty()) << "stored between two ticks";
        ASSERT_TRUE(CGame::SaveGame(name));
        const uint32_t tick = m_pClock->m_uTick;
        const std::string map = m_pType->m_MapPath;
        EndGame();
        StartSavedGame(map, name);
        ASSERT_TRUE(m_bCreated) << "the saved game did not load";
        ASSERT_EQ(m_pClock->m_uTick, tick);
    }

    // Creates a game that loads the named saved game, its description from
    // the file's general information as the menus fill it.
    void StartSavedGame(const std::string& map, const std::string& name)
    {
        CGameChunkGeneral info;
        ASSERT_TRUE(ReadSavedGameInfo(name, &info));
        m_LoadSavedGame = name;
        m_uLoadStartingTick = uint32_t(info.m_iSavedTick);
        StartGame(map);
        m_LoadSavedGame.clear();
    }

    static constexpr const char* SAVED_GAME = "RoundTrip.exe";
    std::filesystem::path m_Folder;
    std::filesystem::path m_Previous;
};
