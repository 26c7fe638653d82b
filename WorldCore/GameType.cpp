/*
 * Resets the game description, derives names and counts from it, and finds the slot of this
 * machine. The default constructor runs Reset, so creating a description already asks the network
 * session service for its time delay. FindLocalPlayerSlot works on the description behind
 * g_pGameType and the same service.
 */
#include "WorldCore/GameType.h"

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "WorldCore/INetSessionQuery.h"

CGameType* g_pGameType = nullptr;

// The assignment uses the NoReset constructor because the default one calls Reset and would
// recurse without end.
void CGameType::Reset()
{
    *this = CGameType(CGameType::NoReset{});
    for (int slot = 0; slot < SLOTS; ++slot)
        m_abySlotNotInUse[slot] = 1;
    m_iTimeDelay = Service<INetSessionQuery>().GetTimeDelay();
    TraceF("Time Delay:\t    %d ms", m_iTimeDelay);
}

int CGameType::CountHumanSlots() const
{
    int count = 0;
    for (int slot = 0; slot < m_iMapPlayers && slot < SLOTS; ++slot)
        if (m_aiSlotKind[slot] == 1)
            ++count;
    return count;
}

std::string CGameType::GetMapBaseName() const
{
    return GetFileBaseName(m_MapPath);
}

std::u16string CGameType::GetPlayerDisplayName(int slot) const
{
    if (slot < 0 || slot >= SLOTS)
        return {};
    if (m_byClanGame)
        return m_aClanShortNames[slot] + u" " + m_aPlayerNames[slot];
    return m_aPlayerNames[slot];
}

std::string GetFileBaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last dot cuts: "maps/a.b.map" gives "a.b".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

uint8_t FindLocalPlayerSlot()
{
    const INetSessionQuery& session = Service<INetSessionQuery>();
    if (!session.HasNetworkObject() || !g_pGameType || g_pGameType->m_iMapPlayers > CGameType::SLOTS - 1)
        return CGameType::NO_LOCAL_SLOT;
    for (int slot = 0; slot < CGameType::SLOTS; ++slot)
        if (IsLocalMachineAddress(g_pGameType->m_auSlotAddress[slot]))
            return uint8_t(slot);
    return 0;
}
