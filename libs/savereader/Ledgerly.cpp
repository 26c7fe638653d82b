/*
 * Reads a saved game into one record kept for the whole process and answers questions about it
 * through C functions. Opening closes the previous game, clears the record, reads the file and
 * sets the open flag only on success. The queries check that flag and give zero or an empty string
 * with a closed status when it is not set. Null output pointers are skipped throughout.
 */
#include "libs/savereader/Ledgerly.h"

#include "libs/savereader/SaveGameReader.h"
#include "libs/savereader/SaveGameRecord.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace
{
constexpr int32_t INTERFACE_VERSION = 101;
constexpr uint32_t MAX_MAP_NAME_CHARS = 540;
constexpr uint32_t MULTIPLAYER_GAME = 2;

enum EStatus : int32_t
{
    STATUS_ANSWERED = 0,
    STATUS_CLOSED = 10,
    STATUS_NO_SLOT = 11,
};

struct SLibraryState
{
    bool m_bOpen = false;
    SSaveGameRecord m_Record;
};

SLibraryState& State()
{
    static SLibraryState state;
    return state;
}

// T is deduced from both arguments, which must therefore agree exactly. That is why status values
// are cast to int32_t at the calls.
template <typename T>
void Put(T* out, T value)
{
    if (out)
        *out = value;
}

ksos::BSTR EmptyString()
{
    return ksos::SysAllocStringLen(nullptr, 0);
}

// The path in the single-byte code page the files are opened with; false
// when a character lies past it (it would name another file).
bool ToCodePage(const char16_t* path, std::string& narrow)
{
    const std::u16string_view wide(path);
    for (const char16_t c : wide)
        if (c >= 0x100)
            return false;
    // The buffer is one byte longer than the path, and that byte is dropped afterwards: "abc" uses
    // four bytes and ends with three characters.
    narrow.assign(wide.size() + 1, '\0');
    ksos::AppendToCodePage(wide, narrow.data(), uint32_t(narrow.size()));
    narrow.pop_back();
    return true;
}

// The answer of an integer query: the value while a saved game is open.
void Answer(int32_t* result, int32_t* status, int32_t value)
{
    const bool open = State().m_bOpen;
    Put(result, open ? value : 0);
    Put(status, int32_t(open ? STATUS_ANSWERED : STATUS_CLOSED));
}

int32_t Open(const char16_t* path, SSaveGameRecord& record)
{
    if (!path)
        return SaveGameReader::ERROR_OPEN;
    // Running out of memory becomes an error code here, so it does not leave the C interface as an
    // exception.
    try
    {
        std::string narrow;
        if (!ToCodePage(path, narrow))
            return SaveGameReader::ERROR_OPEN;
        return SaveGameReader::Read(narrow, record);
    }
    catch (const std::bad_alloc&)
    {
        return SaveGameReader::ERROR_MEMORY;
    }
}
}  // namespace

extern "C"
{
int32_t GetLedgerlyInterfaceVersion()
{
    return INTERFACE_VERSION;
}

void LDG_CloseSaveGameFile()
{
    // The record keeps its contents. The queries test the flag first, so the old values are not
    // given out.
    State().m_bOpen = false;
}

void LDG_OpenSaveGameFile(const char16_t* path, int32_t* error)
{
    SLibraryState& s = State();
    LDG_CloseSaveGameFile();
    // Nothing an earlier file left may be answered for this one.
    s.m_Record = SSaveGameRecord();
    const int32_t result = Open(path, s.m_Record);
    // A failed read may have filled part of the record, so it is cleared again.
    if (result != SaveGameReader::ERROR_NONE)
        s.m_Record = SSaveGameRecord();
    s.m_bOpen = result == SaveGameReader::ERROR_NONE;
    Put(error, result);
}

void LDG_GetSaveGameName(ksos::BSTR* name, int32_t* status)
{
    const SLibraryState& s = State();
    Put(status, int32_t(s.m_bOpen ? STATUS_ANSWERED : STATUS_CLOSED));
    if (!name)
        return;
    if (!s.m_bOpen)
    {
        *name = EmptyString();
        return;
    }
    // The length is bounded by the array, as a name that fills it has no terminating zero.
    const char* text = s.m_Record.m_acMapName;
    *name = ksos::AllocStringFromCodePage(std::string_view(text, strnlen(text, sizeof(s.m_Record.m_acMapName))),
                                          MAX_MAP_NAME_CHARS);
}

void LDG_GetNumberOfPlayers(int32_t* count, int32_t* status)
{
    Answer(count, status, int32_t(State().m_Record.m_uPlayerCount));
}

void LDG_GetNameOfPlayer(int32_t slot, ksos::BSTR* name, int32_t* status)
{
    const SLibraryState& s = State();
    const bool inRange = slot >= 0 && slot < int32_t(SSaveGameRecord::SLOTS);
    // The range is tested first, so slot -1 gives status 11 even while no game is open.
    Put(status, int32_t(!inRange ? STATUS_NO_SLOT : s.m_bOpen ? STATUS_ANSWERED : STATUS_CLOSED));
    if (!name)
        return;
    if (!inRange || !s.m_bOpen)
    {
        *name = EmptyString();
        return;
    }
    const char16_t* text = s.m_Record.m_aacPlayerNames[slot];
    uint32_t length = 0;
    while (length < SSaveGameRecord::PLAYER_NAME_CHARS && text[length] != 0)
        ++length;
    *name = ksos::SysAllocStringLen(text, length);
}

void LDG_IsMultiplayerSaveGame(int32_t* multiplayer, int32_t* status)
{
    Answer(multiplayer, status, State().m_Record.m_uGameType == MULTIPLAYER_GAME ? 1 : 0);
}

void LDG_GetMultiplayerCRC(int32_t* checksum, int32_t* status)
{
    // The cast keeps all 32 bits, so a checksum of 0xFFFFFFFF arrives as -1.
    Answer(checksum, status, int32_t(State().m_Record.m_uMultiplayerChecksum));
}

void LDG_GetDataBaseGameID(int32_t* id, int32_t* status)
{
    Answer(id, status, int32_t(State().m_Record.m_uDatabaseId));
}

void LDG_GetGameMode(int32_t* mode, int32_t* status)
{
    Answer(mode, status, State().m_Record.m_byGameMode);
}

void LDG_IsClanGame(int32_t* clan, int32_t* status)
{
    // The stored byte is passed on as it is, not reduced to 0 or 1.
    Answer(clan, status, State().m_Record.m_byClanGame);
}
}
