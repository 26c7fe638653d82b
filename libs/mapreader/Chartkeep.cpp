/*
 * Opens one map file, walks its chunks in file order and keeps what it finds in a single static
 * state that the exported getters read. CK_OpenMapFile first closes the previous map, then lets a
 * short-lived CMapOpening check the file and fill the state. The open flag is set only when that
 * ends without an error; while it is clear, the player, setup, map-data, text and checksum getters
 * give zeros or empty strings. The preview and mark getters do not look at the flag.
 */
#include "libs/mapreader/Chartkeep.h"

#include "BaseLib/Crc16.h"
#include "BaseLib/LittleEndian.h"
#include "libs/mapreader/MapChunkReader.h"
#include "libs/mapreader/MapPlayerSetups.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr int32_t INTERFACE_VERSION = 103;
constexpr uint32_t FILE_TYPE = 31;
// Size of both buffers of an opening; a small chunk whose packed or unpacked length exceeds it is
// refused.
constexpr uint32_t WORK_BUFFER_SIZE = 262168;
constexpr uint32_t TEXT_BUFFER_SIZE = 8193;
constexpr uint32_t TEXT_COUNT = 4;
constexpr uint32_t MAX_TEXT_CHARS = 16384;
constexpr uint32_t MAX_NAME_CHARS = 80;
constexpr int32_t PREVIEW_MIN_EDGE = 128;
constexpr int32_t PREVIEW_MAX_EDGE = 1024;
constexpr int32_t PREVIEW_EDGE_AFTER_CLOSE = 256;
constexpr uint32_t INFO_WORDS = 6;
constexpr uint32_t CHECKSUM_RECORD_SIZE = 20;
// No map comes near this: the layers of a 1024 by 1024 map, its start
// objects, a preview of 1024 by 1024 pixels and a script of at most 64 MB
// stay far below it, packed or not. A larger file is refused unread.
constexpr int64_t MAX_MAP_FILE_BYTES = int64_t(256) << 20;
constexpr uint32_t CHECK_PIECE_BYTES = 1u << 16;

enum EError : int32_t
{
    ERROR_NONE = 0,
    ERROR_CHECKSUM = 1,
    ERROR_MEMORY = 2,
    ERROR_CHUNK = 3,
    ERROR_FILE = 4,
    ERROR_OPEN = 5,
};

enum EChunkType : uint16_t
{
    CHUNK_END = 0,
    CHUNK_INFO = 1,
    CHUNK_PLAYERS = 2,
    CHUNK_SETUP = 3,
    CHUNK_PREVIEW = 4,
    CHUNK_END_ALT = 5,
    CHUNK_MARK_7 = 7,
    CHUNK_MARK_8 = 8,
    CHUNK_TEXT_0 = 11,
    CHUNK_TEXT_1 = 12,
    CHUNK_TEXT_2 = 14,
    CHUNK_TEXT_3 = 15,
    CHUNK_EDITOR = 64,
    CHUNK_CAMPAIGN = 65,
    CHUNK_DATA_CHECKSUMS = 66,
};

// The library keeps one open map in process-wide state, as its callers
// expect; they use it from one thread.
struct SLibraryState
{
    bool m_bOpen = false;
    uint32_t m_auInfo[INFO_WORDS] = {};
    // Taken from info word 1 or from the count of a player chunk; whichever chunk comes later in
    // the file wins.
    int32_t m_iReportedPlayers = 0;
    uint8_t m_abyChecksums[CHECKSUM_RECORD_SIZE] = {};
    std::unique_ptr<char[]> m_apTexts[TEXT_COUNT];
    // Tells a text that was read from a buffer that was merely allocated, since Run allocates all
    // four at each open.
    bool m_abTextLoaded[TEXT_COUNT] = {};
    int32_t m_iPreviewEdge = PREVIEW_EDGE_AFTER_CLOSE;
    std::vector<uint16_t> m_Preview;
    int32_t m_iEditorMark = 0;
    int32_t m_iCampaignMark = 0;
    int32_t m_iMark7 = 0;
    int32_t m_iMark8 = 0;
    CMapPlayerSetups m_Setups;
};

SLibraryState& State()
{
    static SLibraryState state;
    return state;
}

// Both arguments must deduce the same T, so callers cast enum and unsigned values to int32_t
// first.
template <typename T>
void Put(T* out, T value)
{
    if (out)
        *out = value;
}

void FreeTexts(SLibraryState& s)
{
    for (uint32_t i = 0; i < TEXT_COUNT; ++i)
    {
        s.m_apTexts[i].reset();
        s.m_abTextLoaded[i] = false;
    }
}

void FreePreview(SLibraryState& s)
{
    // Swapping with an empty vector gives the memory back; clear would keep the capacity.
    std::vector<uint16_t>().swap(s.m_Preview);
    s.m_iPreviewEdge = PREVIEW_EDGE_AFTER_CLOSE;
}

// The types are not consecutive: 13 is no text, so 14 maps to 2, where subtracting 11 would give
// 3. The result indexes the text arrays; -1 means the type is no text.
int TextIndex(uint16_t type)
{
    switch (type)
    {
    case CHUNK_TEXT_0: return 0;
    case CHUNK_TEXT_1: return 1;
    case CHUNK_TEXT_2: return 2;
    case CHUNK_TEXT_3: return 3;
    default: return -1;
    }
}

// One open: the file, the buffers the small chunks unpack into, and the
// error it ends with.
class CMapOpening
{
public:
    explicit CMapOpening(SLibraryState& state) : m_State(state) {}

    int32_t Run(const std::string& path, uint32_t* storedChecksum, bool full);

private:
    // The whole-file checksum, read through the open reader.
    int32_t Verify(uint32_t stored);
    int32_t ReadChunks(bool full);
    int32_t ReadChunk(const SMapChunkHeader& header, bool full);
    int32_t ReadText(int index, const SMapChunkHeader& header);
    int32_t ReadPreview(const SMapChunkHeader& header);
    bool ReadSmall(const SMapChunkHeader& header, uint32_t minimum);

    SLibraryState& m_State;
    CMapChunkReader m_Reader;
    std::vector<uint8_t> m_Work;
    std::vector<uint8_t> m_Unpacked;
};

// Bytes 0 to 3 of the file hold the stored checksum, bytes 4 to 7 the file type, and the chunks
// start at byte 8. The buffers come first, so running out of memory here is reported before the
// file is opened.
int32_t CMapOpening::Run(const std::string& path, uint32_t* storedChecksum, bool full)
{
    try
    {
        m_Work.assign(WORK_BUFFER_SIZE, 0);
        m_Unpacked.assign(WORK_BUFFER_SIZE, 0);
        for (auto& text : m_State.m_apTexts)
        {
            text = std::make_unique<char[]>(TEXT_BUFFER_SIZE);
            std::memset(text.get(), 0, TEXT_BUFFER_SIZE);
        }
    }
    catch (const std::bad_alloc&)
    {
        return ERROR_MEMORY;
    }
    if (!m_Reader.Open(path.c_str()))
        return ERROR_OPEN;
    uint8_t word[4];
    if (!m_Reader.Read(word, 4))
        return ERROR_FILE;
    const uint32_t stored = LittleEndian::Load32(word);
    Put(storedChecksum, stored);
    if (full)
    {
        const int32_t verified = Verify(stored);
        if (verified != ERROR_NONE)
            return verified;
    }
    // Verify leaves the position at the end of the file, so the type word is sought explicitly;
    // reading it ends at byte 8, where the first chunk header starts.
    if (!m_Reader.SeekTo(4) || !m_Reader.Read(word, 4))
        return ERROR_FILE;
    // Must precede the chunks: a map without player or setup chunks then shows the defaults, not
    // the previous map's data.
    m_State.m_Setups.Reset();
    if (LittleEndian::Load32(word) != FILE_TYPE)
        return ERROR_FILE;
    return ReadChunks(full);
}

// Checksums everything after the 8-byte file header and compares the result with the stored value.
// The type word lies in that header and is not covered; Run tests it separately.
int32_t CMapOpening::Verify(uint32_t stored)
{
    const int64_t size = m_Reader.GetSize();
    if (size < int64_t(CMapChunkReader::FILE_HEADER_SIZE))
        return ERROR_FILE;
    if (size > MAX_MAP_FILE_BYTES)
        return ERROR_FILE;
    if (!m_Reader.SeekTo(CMapChunkReader::FILE_HEADER_SIZE))
        return ERROR_FILE;
    // In pieces of a fixed size, through the work buffer: the check never
    // holds more of the file.
    static_assert(CHECK_PIECE_BYTES <= WORK_BUFFER_SIZE);
    uint8_t* const piece = m_Work.data();
    CCrc16 crc;
    // A file of 100008 bytes has 100000 to check: one piece of 65536, then one of 34464. A file of
    // just the header runs no round and compares the checksum of no bytes.
    for (int64_t left = size - CMapChunkReader::FILE_HEADER_SIZE; left > 0;)
    {
        const uint32_t count = uint32_t(std::min<int64_t>(left, CHECK_PIECE_BYTES));
        if (!m_Reader.Read(piece, count))
            return ERROR_FILE;
        crc.Update(piece, count);
        left -= count;
    }
    return crc.GetSwappedValue() == stored ? ERROR_NONE : ERROR_CHECKSUM;
}

int32_t CMapOpening::ReadChunks(bool full)
{
    // Every chunk moves the position forward by its header at least, so a
    // file without an end chunk runs out of headers and fails.
    for (;;)
    {
        SMapChunkHeader header;
        if (!m_Reader.ReadHeader(header))
            return ERROR_CHUNK;
        if (header.m_uType == CHUNK_END || header.m_uType == CHUNK_END_ALT)
            return ERROR_NONE;
        // ReadChunk must leave the position just behind the payload, by reading or skipping it;
        // otherwise the next header would be unscrambled from the wrong bytes.
        const int32_t result = ReadChunk(header, full);
        if (result != ERROR_NONE)
            return result;
    }
}

// The minimum keeps callers from using bytes the chunk did not supply; a longer payload is
// accepted and its extra bytes ignored. The data stays in m_Unpacked only until the next chunk
// overwrites it, so callers copy what they need at once.
bool CMapOpening::ReadSmall(const SMapChunkHeader& header, uint32_t minimum)
{
    return header.m_uUnpackedLength >= minimum && m_Reader.ReadPayload(header, m_Work, m_Unpacked.data(), uint32_t(m_Unpacked.size()));
}

int32_t CMapOpening::ReadChunk(const SMapChunkHeader& header, bool full)
{
    SLibraryState& s = m_State;
    switch (header.m_uType)
    {
    case CHUNK_INFO:
        if (!ReadSmall(header, INFO_WORDS * 4))
            return ERROR_CHUNK;
        for (uint32_t i = 0; i < INFO_WORDS; ++i)
            s.m_auInfo[i] = LittleEndian::Load32(m_Unpacked.data() + 4 * i);
        s.m_iReportedPlayers = int32_t(s.m_auInfo[1]);
        return ERROR_NONE;
    case CHUNK_PLAYERS:
        if (!s.m_Setups.ReadPlayers(m_Reader, header, m_Work, m_Unpacked))
            return ERROR_CHUNK;
        s.m_iReportedPlayers = s.m_Setups.GetPlayerCount();
        return ERROR_NONE;
    case CHUNK_SETUP:
        return s.m_Setups.ReadSetup(m_Reader, header, m_Work, m_Unpacked) ? ERROR_NONE : ERROR_CHUNK;
    case CHUNK_PREVIEW:
        if (full)
            return ReadPreview(header);
        // A quick open skips the pixels as it does an unknown chunk.
        break;
    case CHUNK_DATA_CHECKSUMS:
        if (!ReadSmall(header, CHECKSUM_RECORD_SIZE))
            return ERROR_CHUNK;
        std::memcpy(s.m_abyChecksums, m_Unpacked.data(), CHECKSUM_RECORD_SIZE);
        return ERROR_NONE;
    // For the marks, the presence of the chunk is what counts; the payload is skipped below.
    case CHUNK_MARK_7: s.m_iMark7 = 1; break;
    case CHUNK_MARK_8: s.m_iMark8 = 1; break;
    case CHUNK_EDITOR: s.m_iEditorMark = 1; break;
    case CHUNK_CAMPAIGN: s.m_iCampaignMark = 1; break;
    default:
        if (TextIndex(header.m_uType) >= 0)
            return ReadText(TextIndex(header.m_uType), header);
        break;
    }
    return m_Reader.SkipPayload(header) ? ERROR_NONE : ERROR_FILE;
}

int32_t CMapOpening::ReadText(int index, const SMapChunkHeader& header)
{
    // The text and its terminating zero must fit the buffer.
    if (header.m_uUnpackedLength > TEXT_BUFFER_SIZE - 1 ||
        !m_Reader.ReadPayload(header, m_Work, m_Unpacked.data(), uint32_t(m_Unpacked.size())))
        return ERROR_FILE;
    char* text = m_State.m_apTexts[index].get();
    // A second chunk of the same type replaces the first. Clearing the buffer keeps the tail of a
    // longer earlier text from showing and supplies the ending zero.
    std::memset(text, 0, TEXT_BUFFER_SIZE);
    std::memcpy(text, m_Unpacked.data(), header.m_uUnpackedLength);
    m_State.m_abTextLoaded[index] = true;
    return ERROR_NONE;
}

// The element count is the edge of a square picture with two bytes a pixel: edge 256 needs exactly
// 256 * 256 * 2 = 131072 unpacked bytes. The largest edge, 1024, needs 2097152, more than the
// shared buffers hold, so this chunk gets buffers of its own.
int32_t CMapOpening::ReadPreview(const SMapChunkHeader& header)
{
    const int64_t edge = header.m_uElementCount;
    if (edge < PREVIEW_MIN_EDGE || edge > PREVIEW_MAX_EDGE)
        return ERROR_CHUNK;
    const uint32_t bytes = uint32_t(edge * edge * 2);
    if (header.m_uUnpackedLength != bytes)
        return ERROR_CHUNK;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> packed;
    try
    {
        pixels.resize(bytes);
        packed.resize(header.m_uPackedLength);
        FreePreview(m_State);
        m_State.m_Preview.resize(size_t(edge * edge));
    }
    catch (const std::bad_alloc&)
    {
        return ERROR_MEMORY;
    }
    if (!m_Reader.ReadPayload(header, packed, pixels.data(), bytes))
        return ERROR_CHUNK;
    for (size_t i = 0; i < m_State.m_Preview.size(); ++i)
        m_State.m_Preview[i] = LittleEndian::Load16(pixels.data() + 2 * i);
    m_State.m_iPreviewEdge = int32_t(edge);
    return ERROR_NONE;
}

ksos::BSTR EmptyString()
{
    return ksos::SysAllocStringLen(nullptr, 0);
}

// Narrows the path one code unit at a time: a unit below 0x100 becomes the byte of that value, any
// other a question mark, so 0x00E4 gives the byte 0xE4 and 0x0141 gives '?'. A null path gives an
// empty string.
std::string ToCodePage(const char16_t* path)
{
    std::string narrow;
    if (!path)
        return narrow;
    for (const char16_t* c = path; *c; ++c)
        narrow.push_back(*c < 0x100 ? static_cast<char>(*c) : '?');
    return narrow;
}
}  // namespace

extern "C"
{
int32_t GetChartkeepInterfaceVersion()
{
    return INTERFACE_VERSION;
}

// Also runs at the start of each open, and may be called with nothing open. The info words and
// setups stay in memory; the cleared flag hides them from their getters.
void CK_CloseMapFile()
{
    SLibraryState& s = State();
    FreePreview(s);
    FreeTexts(s);
    std::memset(s.m_abyChecksums, 0, sizeof(s.m_abyChecksums));
    s.m_iEditorMark = s.m_iCampaignMark = s.m_iMark7 = s.m_iMark8 = 0;
    s.m_bOpen = false;
}

void CK_OpenMapFile(const char16_t* path, uint32_t* storedChecksum, int32_t* error, int32_t full)
{
    SLibraryState& s = State();
    CK_CloseMapFile();
    Put(error, int32_t(ERROR_NONE));
    int32_t result = ERROR_MEMORY;
    // The path conversion allocates before Run has its own handler; catching here turns that
    // failure into an error code too.
    try
    {
        const std::string narrow = ToCodePage(path);
        CMapOpening opening(s);
        result = opening.Run(narrow, storedChecksum, full != 0);
    }
    catch (const std::bad_alloc&)
    {
        result = ERROR_MEMORY;
    }
    // Run allocates the text buffers before it opens the file, so a failed open still has them to
    // give back.
    if (result != ERROR_NONE)
        FreeTexts(s);
    s.m_bOpen = result == ERROR_NONE;
    Put(error, result);
}

void CK_GetNumberOfPlayers(int32_t* count)
{
    Put(count, State().m_bOpen ? State().m_iReportedPlayers : 0);
}

void CK_GetNumberOfSetups(int32_t* count)
{
    Put(count, State().m_bOpen ? State().m_Setups.GetSetupCount() : 0);
}

void CK_GetPlayerData(int32_t player, int32_t setup, int32_t* people, int32_t* startX, int32_t* startY,
                      ksos::BSTR* playerName, ksos::BSTR* setupName, int32_t* slotKind, int32_t* noTeam,
                      int32_t* team)
{
    const SLibraryState& s = State();
    const CMapPlayerSetups& b = s.m_Setups;
    // The player is checked against the count of player records, not the reported count, because
    // an info chunk can set the latter without supplying records.
    const bool valid = s.m_bOpen && player >= 1 && player <= b.GetPlayerCount() && setup >= 0 &&
                       setup < b.GetSetupCount();
    if (!valid)
    {
        for (int32_t* out : {people, startX, startY, slotKind, noTeam, team})
            Put(out, 0);
        Put(playerName, EmptyString());
        Put(setupName, EmptyString());
        return;
    }
    Put(people, int32_t(b.GetPeople(player)));
    Put(startX, int32_t(b.GetStartX(player)));
    Put(startY, int32_t(b.GetStartY(player)));
    Put(playerName, ksos::AllocStringFromCodePage(b.GetPlayerName(player), MAX_NAME_CHARS));
    Put(setupName, ksos::AllocStringFromCodePage(b.GetSetupName(setup), MAX_NAME_CHARS));
    Put(slotKind, int32_t(b.GetSlotKind(setup, player)));
    // The byte 255 means no team: noTeam is then 1 and team still gives 255. A byte of 2 gives
    // noTeam 0 and team 2.
    const uint8_t teamByte = b.GetSlotTeam(setup, player);
    Put(noTeam, int32_t(teamByte == 255 ? 1 : 0));
    Put(team, int32_t(teamByte));
}

void CK_GetMapData(int32_t* mapSize, int32_t* mapFlags, int32_t* optionFlags, int32_t* startResources,
                   int32_t* unmarked)
{
    const SLibraryState& s = State();
    if (!s.m_bOpen)
    {
        for (int32_t* out : {mapSize, mapFlags, optionFlags, startResources, unmarked})
            Put(out, 0);
        return;
    }
    Put(mapSize, int32_t(s.m_auInfo[3]));
    Put(mapFlags, int32_t(s.m_auInfo[0]));
    Put(optionFlags, int32_t(s.m_auInfo[5]));
    Put(startResources, int32_t(s.m_auInfo[2]));
    Put(unmarked, int32_t(s.m_iMark7 == 0 && s.m_iMark8 == 0 ? 1 : 0));
}

void CK_GetPreviewMapRawData(int32_t* width, int32_t* height, ksos::VARIANT* pixels)
{
    SLibraryState& s = State();
    const bool loaded = !s.m_Preview.empty() && s.m_iPreviewEdge != 0;
    Put(width, loaded ? s.m_iPreviewEdge : 0);
    Put(height, loaded ? s.m_iPreviewEdge : 0);
    if (pixels)
    {
        // Announces a reference to unsigned 16-bit values. The variant carries no length, so the
        // caller must work it out as width times height.
        pixels->vt = loaded ? uint16_t(ksos::VT_BYREF | ksos::VT_UI2) : uint16_t(ksos::VT_EMPTY);
        pixels->byref = loaded ? s.m_Preview.data() : nullptr;
    }
}

void CK_IsEditorMap(int32_t* mark)
{
    Put(mark, State().m_iEditorMark);
}

void CK_IsCampaignMap(int32_t* mark)
{
    Put(mark, State().m_iCampaignMark);
}

void CK_GetDescriptionText(int32_t index, ksos::BSTR* text)
{
    if (!text)
        return;
    const SLibraryState& s = State();
    // The range tests must stand before the lookup in m_abTextLoaded, which the index would
    // otherwise overrun.
    if (!s.m_bOpen || index < 0 || index >= int32_t(TEXT_COUNT) || !s.m_abTextLoaded[index])
    {
        *text = EmptyString();
        return;
    }
    const char* stored = s.m_apTexts[index].get();
    *text = ksos::AllocStringFromCodePage(std::string_view(stored, strnlen(stored, TEXT_BUFFER_SIZE)), MAX_TEXT_CHARS);
}

void CK_GetDataChecksums(int32_t* objectChecksum, int32_t* buildingChecksum)
{
    const SLibraryState& s = State();
    // Two bytes, low byte first, widened without sign: 0x34 0x12 gives 4660.
    Put(objectChecksum, s.m_bOpen ? int32_t(LittleEndian::Load16(s.m_abyChecksums + 2)) : 0);
    Put(buildingChecksum, s.m_bOpen ? int32_t(LittleEndian::Load16(s.m_abyChecksums + 4)) : 0);
}
}
