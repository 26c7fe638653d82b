#pragma once
// Saved games for the tests: written by the built program from the bundled
// maps (once per test program, in a folder of its own), read back by the
// game's own reader of their description, and edited byte by byte into
// damaged copies.

#include "BaseLib/Crc16.h"
#include "BaseLib/LfsrCipher.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/PackCodec.h"
#include "BaseLib/PeSection.h"
#include "Main/tests/ProgramRun.h"
#include "WorldCore/GameChunkGeneral.h"
#include "logic/Game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace SavedGames
{
namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

constexpr uint16_t DESCRIPTION_CHUNK = 130;
constexpr uint32_t CHUNK_HEADER = 24;

// The folder of the run: the program's saved games land in its folder Save,
// and so do the damaged copies, so that the game's reader finds them too.
inline const ProgramRun::CTempFolder& Folder()
{
    static const ProgramRun::CTempFolder s_Folder;
    return s_Folder;
}

inline fs::path SavePath(const std::string& name) { return Folder().Path() / "Save" / name; }

// The saved game of the map after 100 ticks of the program (made on first
// use); its file name in the folder Save.
inline std::string SavedByProgram(const std::string& map)
{
    static std::map<std::string, std::string> s_Made;
    const auto known = s_Made.find(map);
    if (known != s_Made.end())
        return known->second;
    const std::string name = map + ".exe";
    const ProgramRun::SRun run = ProgramRun::RunProgram(
        Folder().Path(), {"--map", map, "--ticks", "100", "--save-at", "100", "--save-as", name});
    EXPECT_EQ(run.m_iExit, 0) << run.m_Err;
    EXPECT_TRUE(fs::is_regular_file(SavePath(name))) << run.m_Out;
    return s_Made[map] = name;
}

// What the game's own reader makes of a file of the folder Save.
inline bool ReadByGame(const std::string& name, CGameChunkGeneral& record)
{
    const fs::path previous = fs::current_path();
    fs::current_path(Folder().Path());
    const bool read = ReadSavedGameInfo(name, &record);
    fs::current_path(previous);
    return read;
}

inline TBytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string WriteFile(const std::string& name, const TBytes& bytes)
{
    const fs::path path = SavePath(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

// A saved game's bytes with where its parts lie, for making damaged copies.
struct SLayout
{
    TBytes m_Bytes;
    uint32_t m_uSection = 0;     // the stub's section, holding the container's start
    uint32_t m_uContainer = 0;   // the container's file header
    uint32_t m_uDescription = 0; // the description chunk's header
    uint32_t m_uPacked = 0;
    uint32_t m_uUnpacked = 0;

    explicit SLayout(TBytes bytes) : m_Bytes(std::move(bytes))
    {
        m_uSection = FindPeSection(m_Bytes.data(), m_Bytes.size(), "qormap");
        m_uContainer = LittleEndian::Load32(m_Bytes.data() + m_uSection);
        m_uDescription = m_uContainer + 8;
        uint8_t header[CHUNK_HEADER];
        std::memcpy(header, m_Bytes.data() + m_uDescription, CHUNK_HEADER);
        CLfsrCipher().Process(header, CHUNK_HEADER);
        EXPECT_EQ(LittleEndian::Load16(header), DESCRIPTION_CHUNK) << "the game writes its description first";
        m_uPacked = LittleEndian::Load32(header + 4);
        m_uUnpacked = LittleEndian::Load32(header + 8);
    }

    uint32_t PayloadStart() const { return m_uDescription + CHUNK_HEADER; }

    // The description chunk's unpacked record.
    TBytes Record() const
    {
        TBytes record(m_uUnpacked);
        UnpackPayload(record.data(), m_uUnpacked, m_Bytes.data() + PayloadStart(), m_uPacked);
        return record;
    }

    // The file with a header word of the description chunk replaced.
    TBytes WithHeaderWord(uint32_t at, uint32_t value) const
    {
        TBytes out = m_Bytes;
        uint8_t* header = out.data() + m_uDescription;
        CLfsrCipher().Process(header, CHUNK_HEADER);
        LittleEndian::Store32(header + at, value);
        CLfsrCipher().Process(header, CHUNK_HEADER);
        return out;
    }

    // A chunk as the game writes it: its scrambled header with the packed
    // length, the unpacked length and the payload's checksum, then the
    // packed payload.
    static TBytes Chunk(uint16_t type, const TBytes& payload)
    {
        TBytes packed(GetMaxPackedSize(uint32_t(payload.size())));
        const uint32_t packedLength =
            payload.empty() ? 0 : PackPayload(packed.data(), uint32_t(packed.size()), payload.data(), uint32_t(payload.size()));
        TBytes out(CHUNK_HEADER, 0);
        LittleEndian::Store16(out.data(), type);
        LittleEndian::Store32(out.data() + 4, packedLength);
        LittleEndian::Store32(out.data() + 8, uint32_t(payload.size()));
        LittleEndian::Store32(out.data() + 12, ComputeContainerChecksum(packed.data(), packedLength));
        CLfsrCipher().Process(out.data(), CHUNK_HEADER);
        out.insert(out.end(), packed.begin(), packed.begin() + packedLength);
        return out;
    }

    // The file with another record in the description chunk (or with the
    // record in a chunk of another type), every later chunk kept.
    TBytes WithRecord(const TBytes& record, uint16_t type = DESCRIPTION_CHUNK) const
    {
        TBytes out(m_Bytes.begin(), m_Bytes.begin() + m_uDescription);
        const TBytes chunk = Chunk(type, record);
        out.insert(out.end(), chunk.begin(), chunk.end());
        out.insert(out.end(), m_Bytes.begin() + PayloadStart() + m_uPacked, m_Bytes.end());
        return out;
    }

    // The file with a chunk of another type and this payload placed
    // before the description.
    TBytes WithChunkBefore(uint16_t type, const TBytes& payload) const
    {
        TBytes out(m_Bytes.begin(), m_Bytes.begin() + m_uDescription);
        const TBytes chunk = Chunk(type, payload);
        out.insert(out.end(), chunk.begin(), chunk.end());
        out.insert(out.end(), m_Bytes.begin() + m_uDescription, m_Bytes.end());
        return out;
    }
};

// Where the fields of a version 7 record lie when all eight slots are
// present: each slot is its flag, kind, 64-byte name, map player, start
// cell and team.
namespace RecordLayout
{
constexpr size_t VERSION = 4;
constexpr size_t MAP_NAME = 96;
constexpr size_t MAP_NAME_BYTES = 256;
constexpr size_t SLOTS = 386;
constexpr size_t SLOT_BYTES = 85;
constexpr size_t SLOT_NAME = 8;
constexpr size_t SLOT_NAME_BYTES = 64;
constexpr size_t LENGTH = 2155;
// Offsets of the eight guard markers.
constexpr size_t MARKERS[] = {0, 1087, 1091, 2119, 2123, 2136, 2146, 2151};
}  // namespace RecordLayout

// The answers the library owes for a record the game read.
inline std::u16string MapName(const CGameChunkGeneral& r)
{
    const std::string text(r.m_acMapPath.data(), strnlen(r.m_acMapPath.data(), r.m_acMapPath.size()));
    std::u16string out;
    for (const char c : text)
        out.push_back(char16_t(uint8_t(c)));
    return out;
}

inline std::u16string PlayerName(const CGameChunkGeneral::SPlayer& p)
{
    std::u16string out;
    for (size_t i = 0; i + 1 < p.m_abyName.size(); i += 2)
    {
        const char16_t c = char16_t(p.m_abyName[i] | p.m_abyName[i + 1] << 8);
        if (c == 0)
            break;
        out.push_back(c);
    }
    return out;
}
}  // namespace SavedGames
