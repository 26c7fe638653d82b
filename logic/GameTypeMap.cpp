// CGameType's reading of a map through the map-file reader library.

#include "WorldCore/GameType.h"
#include "WorldCore/WorldManager.h"

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "libs/mapreader/Chartkeep.h"
#include "logic/IGameSettingsQuery.h"
#include "platform/os/File.h"

#include <algorithm>

namespace
{
// A map's people must lie between 0 and this number.
constexpr int32_t HIGHEST_PEOPLE = 3;
// In a map, this value leaves the people open; ReadSlots stores 0 and sets a flag instead, so it
// passes the range check in OpenMap.
constexpr int32_t RANDOM_PEOPLE = 255;
constexpr uint32_t MAX_TEXT_BYTES = 16384;

// Widens byte by byte without decoding. The cast to unsigned char keeps a byte such as 0xE4 at
// 0x00E4; a signed char would become 0xFFE4.
std::u16string WidePath(const std::string& path)
{
    std::u16string wide;
    for (const char c : path)
        wide.push_back(char16_t(static_cast<unsigned char>(c)));
    return wide;
}

// Takes a string result of the library and frees it.
std::u16string Take(ksos::BSTR text)
{
    // A null text has length 0 and becomes an empty string.
    std::u16string out(text ? text : u"", ksos::SysStringLen(text));
    ksos::SysFreeString(text);
    return out;
}

std::string ToCodePage(const std::u16string& text)
{
    // The buffer starts zeroed, so the append begins at an empty string. Its size is capped, so a
    // map's text cannot demand more than MAX_TEXT_BYTES and the terminator.
    std::vector<char> buffer(std::min<size_t>(text.size(), MAX_TEXT_BYTES) + 1);
    ksos::AppendToCodePage(text, buffer.data(), uint32_t(buffer.size()));
    return buffer.data();
}

bool Bit(int32_t flags, int bit)
{
    return (flags >> bit) & 1;
}

void TraceOpenError(int32_t error)
{
    TraceF("CGameType: Unable to open Map via Mapreader. Reported error %d", error);
}

// Turns the requested kind into a slot kind: 0 becomes 2 and other values 3, while -1 passes
// through for ReadSlots to replace with 2.
int32_t MapComputerKind(int32_t requested)
{
    if (requested == -1)
        return -1;
    return requested == 0 ? 2 : 3;
}
}  // namespace

// Opens the map only to get its checksum and compares that with the expected one. The path is
// remembered even when the map cannot be opened or does not match.
bool CGameType::MapFileMatches(const std::string& path, uint32_t expected)
{
    m_MapPath = path;
    uint32_t stored = 0;
    int32_t error = 0;
    CK_OpenMapFile(WidePath(path).c_str(), &stored, &error, 0);
    if (error != 0)
    {
        TraceOpenError(error);
        return false;
    }
    CK_CloseMapFile();
    return stored == expected;
}

// Reads the whole description while the library holds the map open, so each return after a
// successful open must close it. m_byMapRead is set only at the end; after a failure the fields
// read so far stay filled.
bool CGameType::OpenMap(const SOpenMapRequest& request)
{
    Reset();
    m_byLocalGame = request.m_byLocalGame;
    m_uHostAddress = request.m_uHostAddress;
    const int32_t computerKind = MapComputerKind(request.m_iComputerKind);
    m_MapPath = request.m_MapPath;

    int32_t error = 0;
    CK_OpenMapFile(WidePath(m_MapPath).c_str(), &m_uMapChecksum, &error, request.m_byCheckFile);
    if (error != 0)
    {
        TraceOpenError(error);
        return false;
    }
    // A wrong data checksum is only traced; the map is still opened.
    if (request.m_byCheckData)
    {
        int32_t object = 0, building = 0;
        CK_GetDataChecksums(&object, &building);
        if (object != OBJECT_DATA_CHECKSUM)
            TraceF("GameType: Wrong checksum for Object Bits!");
        if (building != BUILDING_DATA_CHECKSUM)
            TraceF("GameType: Wrong checksum for Building Bits!");
    }
    int32_t campaign = 0, editor = 0;
    CK_IsCampaignMap(&campaign);
    CK_IsEditorMap(&editor);
    m_byCampaignMap = uint8_t(campaign != 0);
    m_byEditorMap = uint8_t(editor != 0);

    int32_t modeWord = 0, mapFlags = 0;
    CK_GetMapData(&m_iMapSize, &modeWord, &mapFlags, &m_iStartResources, &m_iStartByScript);
    if (!CWorldManager::IsValidMapSize(m_iMapSize))
    {
        TraceF("CGameType: the map has the size %d", m_iMapSize);
        CK_CloseMapFile();
        m_iMapSize = 0;
        return false;
    }
    // Exactly one of the two modes is allowed at this point; DecideModes may still withdraw
    // conflict.
    if (Bit(modeWord, 1))
    {
        m_iGameMode = MODE_COOPERATION;
        m_byCooperationAllowed = 1;
    }
    else
    {
        m_iGameMode = MODE_CONFLICT;
        m_byConflictAllowed = 1;
    }
    ReadTexts();

    CK_GetNumberOfSetups(&m_iSetups);
    CK_GetNumberOfPlayers(&m_iMapPlayers);
    // Flags 0 and 2 count only for a map that starts by script. Bits 2 and 3 are stored inverted:
    // for such a map, mapFlags 0 gives m_byNotMapFlag2 = 1 and allows the preview.
    const bool byScript = m_iStartByScript == 1;
    m_byMapFlag0 = uint8_t(byScript && Bit(mapFlags, 0));
    m_byMapFlag1 = uint8_t(Bit(mapFlags, 1));
    m_byNotMapFlag2 = uint8_t(byScript && !Bit(mapFlags, 2));
    m_byPreviewAllowed = uint8_t(!Bit(mapFlags, 3));

    // Maps come from other machines: a player count or a people that no
    // slot table can hold is a damaged map, not a smaller game.
    if (m_iMapPlayers < 1 || m_iMapPlayers > SLOTS - 1)
    {
        TraceF("CGameType: the map has %d players", m_iMapPlayers);
        CK_CloseMapFile();
        return false;
    }
    // Must follow the check of the player count, which bounds the slot index, and come before
    // DecideModes, which needs the number of teams.
    ReadSlots(request, computerKind);
    for (int slot = 0; slot < m_iMapPlayers; ++slot)
        if (m_aiPeople[slot] < 0 || m_aiPeople[slot] > HIGHEST_PEOPLE)
        {
            TraceF("CGameType: player %d of the map has people %d", slot + 1, m_aiPeople[slot]);
            CK_CloseMapFile();
            return false;
        }
    DecideModes(mapFlags);

    if (request.m_iSetup == 0)
    {
        m_Preview.clear();
        m_iPreviewWidth = m_iPreviewHeight = 0;
    }
    if (m_byPreviewAllowed && request.m_byCheckFile)
    {
        int32_t width = 0, height = 0;
        ksos::VARIANT pixels;
        CK_GetPreviewMapRawData(&width, &height, &pixels);
        if (pixels.byref && width > 0 && height > 0)
        {
            const auto* source = static_cast<const uint16_t*>(pixels.byref);
            // Copies the pixels while the map is still open. Each side is widened before the
            // multiplication, so the product is not formed in 32-bit int on a 64-bit platform.
            m_Preview.assign(source, source + size_t(width) * size_t(height));
            m_iPreviewWidth = width;
            m_iPreviewHeight = height;
        }
    }
    CK_CloseMapFile();
    ksos::CFile file;
    // The size is read from the file itself after the library has let go of it; if it cannot be
    // opened, the size is 0.
    m_iMapFileSize = file.Open(m_MapPath.c_str(), ksos::FILE_READ) ? int32_t(file.Size()) : 0;
    m_byMapRead = 1;
    return true;
}

void CGameType::ReadTexts()
{
    // Each language has two consecutive texts: 0 and 1 for the first language, 2 and 3 otherwise.
    const int first = Service<IGameSettingsQuery>().IsFirstLanguage() ? 0 : 2;
    ksos::BSTR text = nullptr;
    CK_GetDescriptionText(first, &text);
    const std::string description = ToCodePage(Take(text));
    // The first text may hold up to three parts split by '@'. "A@B@C" gives title A, subtitle B
    // and description C; "A@B" gives title A and description B; without '@' all of it is the
    // description. Later '@' signs stay in the description.
    const size_t at = description.find('@');
    if (at == std::string::npos)
        m_Description = description;
    else
    {
        m_MapTitle = description.substr(0, at);
        const size_t second = description.find('@', at + 1);
        if (second == std::string::npos)
            m_Description = description.substr(at + 1);
        else
        {
            m_Subtitle = description.substr(at + 1, second - at - 1);
            m_Description = description.substr(second + 1);
        }
    }
    CK_GetDescriptionText(first + 1, &text);
    m_SecondText = ToCodePage(Take(text));
}

void CGameType::ReadSlots(const SOpenMapRequest& request, int32_t computerKind)
{
    const int32_t computer = computerKind == -1 ? 2 : computerKind;
    int counted = 0;
    bool secondHuman = false;
    int32_t highestTeam = 0;
    for (int p = 1; p <= m_iMapPlayers; ++p)
    {
        const int slot = p - 1;
        int32_t people = 0, x = 0, y = 0, kind = 0, noTeam = 0, team = 0;
        ksos::BSTR name = nullptr, setupName = nullptr;
        CK_GetPlayerData(p, request.m_iSetup, &people, &x, &y, &name, &setupName, &kind, &noTeam, &team);
        const std::u16string playerName = Take(name);
        // Overwritten for each player, so the last player's setup name remains.
        m_SetupName = ToCodePage(Take(setupName));
        if (!playerName.empty())
            m_aPlayerNames[slot] = playerName;
        m_aiStartX[slot] = x;
        m_aiStartY[slot] = y;
        // Kind 0 is an open slot: a computer takes it in a local game, otherwise it becomes kind
        // 1. An unknown kind leaves the slot as it was.
        if (kind == 2)
            m_aiSlotKind[slot] = computer;
        else if (kind == 1)
            m_aiSlotKind[slot] = 1;
        else if (kind == 0)
        {
            m_abyOpenSlot[slot] = 1;
            m_aiSlotKind[slot] = request.m_byLocalGame ? computer : 1;
        }
        if (kind == 0 || kind == 1)
            ++counted;
        if (slot > 0 && kind == 1)
            secondHuman = true;
        // Tests the slot's final kind, so open slots given to a computer get a default name too,
        // unless the map names them.
        if (m_aiSlotKind[slot] >= 2 && m_aPlayerNames[slot].empty())
            m_aPlayerNames[slot] = Service<IGameSettingsQuery>().GetDefaultComputerName(slot);
        m_aiSlotTeam[slot] = noTeam ? NO_TEAM : team;
        if (!noTeam)
            highestTeam = std::max(highestTeam, team);
        if (people == RANDOM_PEOPLE)
        {
            m_aiPeople[slot] = 0;
            m_abyRandomPeople[slot] = 1;
        }
        else
            m_aiPeople[slot] = people;
        if (m_byCampaignMap)
            m_abySlotNotInUse[slot] = 0;
    }
    m_iPlayerCount = m_iMapPlayers;
    // True for one player, for the flag combination, or when no slot after the first has kind 1.
    // Open slots do not count against it, though they do count for m_bySeveralHumans.
    m_bySingleHuman = uint8_t(m_iMapPlayers == 1 || (m_byMapFlag1 && m_byNotMapFlag2) || !secondHuman);
    m_bySeveralHumans = uint8_t(counted > 1);
    // Taken from the highest team number, not from the teams in use: teams 0 and 2 give 3. With no
    // teams at all it is 1.
    m_iTeams = highestTeam + 1;
    for (int slot = 0; slot < m_iMapPlayers; ++slot)
    {
        m_aiMapPlayer[slot] = slot;
        // A team number past the table is counted nowhere; the game set-up
        // closes the gaps between team numbers.
        if (m_aiSlotTeam[slot] >= 0 && m_aiSlotTeam[slot] < SLOTS)
            ++m_aiPlayersPerTeam[m_aiSlotTeam[slot]];
    }
}

// Settles the allowed modes after the slots are read. A map with a single team cannot be played as
// conflict.
void CGameType::DecideModes(int32_t mapFlags)
{
    if (m_iTeams == 1)
        m_byConflictAllowed = 0;
    else
    {
        m_byMapFlag4 = uint8_t(Bit(mapFlags, 4));
        m_byMapFlag5 = uint8_t(Bit(mapFlags, 5));
    }
    m_byThirdModeAllowed = uint8_t(m_iTeams == 1 || (Bit(mapFlags, 1) && !Bit(mapFlags, 2) && !m_byCampaignMap &&
                                                     m_byLocalGame));
    // Reached by a conflict map with one team: conflict was withdrawn above, cooperation was never
    // allowed, and one team allows the third mode. A cooperation map keeps its mode.
    if (!m_byConflictAllowed && !m_byCooperationAllowed && m_byThirdModeAllowed)
        m_iGameMode = MODE_THIRD;
    m_byMapFlag5 = 0;
}
