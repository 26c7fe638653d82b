// A whole game on damaged input: a saved game of a bundled map, or the map
// itself, with one of its chunks replaced, loaded by the headless game and
// run for 50 ticks. Whatever the chunk holds, the game must refuse the file
// or play on; a crash or a sanitizer report is a fault.
//
// Input: byte 0 picks the bundled map (low bits) and whether its saved game
// (bit 7 clear) or its map file (bit 7 set) is damaged; byte 1 picks the
// chunk, as an index among the file's chunks; byte 2 the damage: 0 the
// chunk replaced by the rest of the input, 1 the rest taken as edits of
// three bytes (offset low, offset high, new byte) of the chunk as stored, 2
// the chunk cut to the length the next two bytes give. The game runs in a
// copy of the installation in a temporary folder of its own, removed at
// the end, so that a loaded logo chunk writes nothing outside it.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/MapFile.h"
#include "BaseLib/SaveFile.h"
#include "Main/HeadlessGame.h"
#include "Main/HeadlessOptions.h"

namespace
{
namespace fs = std::filesystem;

constexpr uint32_t TICKS = 50;
// The bundled maps small enough to run 50 ticks many times a second.
const char* const MAPS[] = {"TestSmall", "Homestead", "DarkShore", "TwoIslands"};
constexpr size_t MAP_COUNT = sizeof MAPS / sizeof MAPS[0];

struct SChunk
{
    uint16_t m_uType = 0;
    uint16_t m_uSubId = 0;
    uint32_t m_uCount = 0;
    std::vector<uint8_t> m_Bytes;
};
using TFile = std::vector<SChunk>;

fs::path& Folder()
{
    static fs::path folder;
    return folder;
}

void RemoveFolder()
{
    std::error_code ignored;
    if (!Folder().empty())
        fs::remove_all(Folder(), ignored);
}

TFile ReadChunks(const std::string& path)
{
    TFile chunks;
    KZ::CMapFile file;
    file.Open(path, KZ::CMapFile::OPEN_READ, true);
    for (const KZ::SChunkInfo& info : file.ListChunks())
    {
        SChunk chunk{info.m_uType, info.m_uSubId, 0, {}};
        uint32_t length = 0;
        const uint8_t* data = file.LoadChunk(info.m_uType, info.m_uSubId, &chunk.m_uCount, &length);
        if (data)
            chunk.m_Bytes.assign(data, data + length);
        file.ReleaseChunk(info.m_uType, info.m_uSubId);
        chunks.push_back(std::move(chunk));
    }
    file.Close();
    return chunks;
}

void WriteChunks(const std::string& path, const TFile& chunks, bool savedGame)
{
    KZ::CMapFile file;
    file.Open(path, KZ::CMapFile::OPEN_WRITE | (savedGame ? KZ::CMapFile::OPEN_SAVED_GAME : 0u), false);
    for (const SChunk& chunk : chunks)
        file.WriteChunk(chunk.m_uType, chunk.m_uSubId, uint32_t(chunk.m_Bytes.size()), chunk.m_Bytes.data(),
                        chunk.m_uCount);
    file.Close();
}

int RunGame(SHeadlessOptions options)
{
    options.m_uTicks = TICKS;
    options.m_uReportEvery = TICKS;
    CHeadlessGame game(options);
    game.SetInstallation(".");
    std::ostringstream out, err;
    return game.Run(out, err);
}

// The map's file and its saved game after 20 ticks, made on first use.
const TFile& Seed(size_t map, bool savedGame)
{
    static std::map<size_t, TFile> seeds;
    const size_t key = map * 2 + (savedGame ? 1 : 0);
    if (const auto found = seeds.find(key); found != seeds.end())
        return found->second;
    if (!savedGame)
        return seeds[key] = ReadChunks(std::string("Map/") + MAPS[map] + ".map");
    SHeadlessOptions options;
    options.m_Map = MAPS[map];
    options.m_uSaveAt = 20;
    options.m_SaveAs = "Seed.exe";
    if (RunGame(options) != CHeadlessGame::EXIT_DONE)
        std::abort();
    return seeds[key] = ReadChunks("Save/Seed.exe");
}

void Damage(std::vector<uint8_t>& bytes, const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const uint8_t mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 0)
        bytes.assign(data, data + size);
    else if (mode == 1)
    {
        for (size_t at = 0; at + 3 <= size && !bytes.empty(); at += 3)
            bytes[(size_t(data[at]) | size_t(data[at + 1]) << 8) % bytes.size()] = data[at + 2];
    }
    else if (size >= 2)
        bytes.resize(std::min(bytes.size(), size_t(data[0]) | size_t(data[1]) << 8));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/ks-whole-game-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    Folder() = pattern;
    std::atexit(RemoveFolder);
    const fs::path game = KS_GAME_DIR;
    for (const char* file : {"game.lib", "gfx.lib"})
        fs::copy_file(game / file, Folder() / file);
    for (const char* folder : {"Map", "Config", "gamedata", "Logo"})
        fs::copy(game / folder, Folder() / folder, fs::copy_options::recursive);
    fs::current_path(Folder());
    CSaveFile::SetStubPath("gamedata/map.dat");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool savedGame = (data[0] & 0x80) == 0;
    const size_t map = (data[0] & 0x7F) % MAP_COUNT;
    TFile chunks = Seed(map, savedGame);
    if (chunks.empty())
        return 0;
    SChunk& damaged = chunks[data[1] % chunks.size()];
    Damage(damaged.m_Bytes, data + 2, size - 2);
    SHeadlessOptions options;
    if (savedGame)
    {
        WriteChunks("Save/Fuzz.exe", chunks, true);
        options.m_Load = "Fuzz.exe";
    }
    else
    {
        WriteChunks("Fuzz.map", chunks, false);
        options.m_Map = "Fuzz.map";
    }
    RunGame(options);
    return 0;
}
