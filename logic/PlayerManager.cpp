/*
 * Creates the players of a game, numbers them from 1, and saves and restores their records. Reset
 * opens the registration, CreatePlayer fills the next record, and CloseRegistration ends this
 * phase once a local player exists. Reset, CreatePlayer and Load end with PublishPlayerTables,
 * which copies people, colour and the local player into the global tables. Load needs the economy
 * sectors in g_ESMgr first, as it rebuilds the sector lists from them.
 */
#include "logic/PlayerManager.h"

#include "BaseLib/IKZChunk.h"
#include "BaseLib/TraceF.h"
#include "economy/ESMgr.h"
#include "WorldCore/INetSessionQuery.h"
#include "WorldCore/PlayerTables.h"

CPlayerManager g_cPlayerManager;

void CPlayerManager::Reset()
{
    m_iRegistrationClosed = 0;
    m_iRegistrationOpen = 0;
    m_iPlayerCount = 0;
    m_iLocalPlayer = 0;
    m_iExtra = 0;
    for (int id = 0; id <= MAX_PLAYERS; ++id)
    {
        m_aInfo[id].Reset();
        m_aInfo[id].m_byActive = 0;
        m_aGameData[id].Reset();
    }
    m_iRegistrationOpen = 1;
    PublishPlayerTables();
}

int CPlayerManager::CreatePlayer(int32_t people, int32_t startX, int32_t startY, int32_t mapPlayer, uint32_t address,
                                 const std::u16string& name, int32_t kind)
{
    if (!m_iRegistrationOpen || m_iRegistrationClosed || m_iPlayerCount >= MAX_PLAYERS)
        return 0;
    // Counts up before use: the first player gets id 1 and the eighth id 8, so record 0 stays
    // unused and 0 can mean failure.
    const int id = ++m_iPlayerCount;
    CPlayerInfo& info = m_aInfo[id];
    info.m_iPeople = people;
    info.m_iStartX = startX;
    info.m_iStartY = startY;
    info.m_iMapPlayer = mapPlayer;
    info.m_uNetAddress = address;
    info.m_Name = name;
    info.m_iKind = kind;
    info.m_byActive = 1;
    // With several local addresses the player created last becomes the local one.
    if (IsLocalMachineAddress(address))
    {
        m_iLocalPlayer = id;
        TraceF("Created local Player with id#%d", id);
    }
    PublishPlayerTables();
    return id;
}

bool CPlayerManager::CloseRegistration()
{
    if (!m_iRegistrationOpen || m_iRegistrationClosed || m_iLocalPlayer == 0)
        return false;
    m_iRegistrationClosed = 1;
    return true;
}

int CPlayerManager::GetPlayerOfSlot(int slot) const
{
    for (int id = 1; id <= m_iPlayerCount; ++id)
        if (m_aInfo[id].m_byActive && m_aInfo[id].m_iMapPlayer == slot)
            return id;
    return 0;
}

void CPlayerManager::PublishPlayerTables() const
{
    for (int id = 0; id <= MAX_PLAYERS; ++id)
    {
        // Ids above the count are written as 0, so that entries of an earlier game with more
        // players do not linger. The colour is the slot's low byte: 0x0102 gives 2.
        const bool created = id >= 1 && id <= m_iPlayerCount;
        g_aPlayerRecords[id].m_iRace = created ? m_aInfo[id].m_iPeople : 0;
        g_aPlayerRecords[id].m_iColour = created ? (m_aInfo[id].m_iMapPlayer & 0xFF) : 0;
    }
    LocalPlayer = m_iLocalPlayer;
}

void CPlayerManager::Save(IKZChunk& chunk)
{
    chunk.WriteInt(uint32_t(m_iPlayerCount));
    chunk.WriteInt(uint32_t(m_iLocalPlayer));
    for (int id = 1; id <= m_iPlayerCount; ++id)
        m_aGameData[id].Save(chunk);
    for (int id = 1; id <= m_iPlayerCount; ++id)
        m_aInfo[id].Save(chunk);
}

void CPlayerManager::Load(IKZChunk& chunk)
{
    // Everything is read into a copy first, so a damaged chunk changes nothing.
    CPlayerInfo info[MAX_PLAYERS + 1];
    CPlayerGameData gameData[MAX_PLAYERS + 1];
    const int count = int(chunk.ReadIntInRange(0, MAX_PLAYERS));
    // The upper bound is the count just read: with three players 0..3 passes and 4 is rejected, 0
    // meaning no local player.
    const int local = int(chunk.ReadIntInRange(0, uint32_t(count)));
    for (int id = 1; id <= count; ++id)
        gameData[id].Load(chunk);
    for (int id = 1; id <= count; ++id)
        info[id].Load(chunk);

    // Runs to MAX_PLAYERS, not to count, so records left from a larger game are emptied as well:
    // with count 2, ids 3..8 are reset.
    for (int id = 1; id <= MAX_PLAYERS; ++id)
    {
        m_aGameData[id] = gameData[id];
        CPlayerInfo& target = m_aInfo[id];
        // The rest of the record comes from the game description again.
        target.m_iPeople = info[id].m_iPeople;
        target.m_iMapPlayer = info[id].m_iMapPlayer;
        target.m_byActive = id <= count ? 1 : 0;
        if (id > count)
            target.Reset();
    }
    m_iPlayerCount = count;
    m_iLocalPlayer = local;
    for (int id = 1; id <= count; ++id)
    {
        // The game data just copied in have empty sector lists, so each sector is added once, in
        // rising id order.
        const int highest = g_ESMgr.GetHighestId();
        for (int sector = 1; sector <= highest; ++sector)
            if (g_ESMgr.IsInUse(sector) && g_ESMgr.GetOwner(sector) == id)
                m_aGameData[id].AddSector(uint16_t(sector));
    }
    PublishPlayerTables();
}
