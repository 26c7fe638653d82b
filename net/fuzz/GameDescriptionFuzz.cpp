// Feeds any text to the internet-game description reader. A file it takes
// holds only values within their ranges; a refused one leaves nothing.

#include "net/GameDescriptionFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace GameDescription;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SReadResult result = ParseDescription(text, 3);
    const SDescription& d = result.m_Description;
    if (!result.Ok())
    {
        if (!d.m_SessionId.empty() || !d.m_GameName.empty() || result.m_Key.empty()) __builtin_trap();
        return 0;
    }
    if (d.m_iPlayers < 2 || d.m_iPlayers > MAX_PLAYERS || d.m_iTeams < 2 || d.m_iTeams > MAX_PLAYERS ||
        d.m_iGameMode < 1 || d.m_iGameMode > 5 || d.m_iResources < 1 || d.m_iResources > 3 ||
        (d.m_iProductId & 0xFF) != 3 || d.m_bySavedGame > 1 || d.m_byClanGame > 1 || d.m_MapName.empty() ||
        d.m_GameName.size() > MAX_GAME_NAME_BYTES || d.m_MapName.size() > MAX_TEXT_BYTES)
        __builtin_trap();
    for (int i = 0; i < d.m_iPlayers; ++i)
        if (d.m_aPlayers[size_t(i)].m_Name.size() > MAX_TEXT_BYTES) __builtin_trap();
    // The writer's text is read again; it need not read back the same, since
    // a value may hold another key's text and the first occurrence wins.
    (void)ParseDescription(WriteDescription(d), 3);
    return 0;
}
