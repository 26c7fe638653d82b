#pragma once
// The players of the running game: who they are (CPlayerInfo) and what they
// own (CPlayerGameData), ids 1..8 in the order the game set-up creates
// them, and which of them is the local one. Saved as one chunk. The tables
// that the world and path finding read (people and colour per player, the
// local player) are filled as players are created.

#include "BaseLib/IKZChunkObject.h"
#include "logic/PlayerGameData.h"
#include "logic/PlayerInfo.h"

#include <cstdint>
#include <string>

class CPlayerManager : public IKZChunkObject
{
public:
    static constexpr int MAX_PLAYERS = 8;
    static constexpr uint16_t CHUNK_ID = 140;

    CPlayerManager() { Reset(); }

    // Empties every record and opens the registration.
    void Reset();
    // The new player's id, or 0 when the registration is not open, already
    // closed, or eight players exist.
    int CreatePlayer(int32_t people, int32_t startX, int32_t startY, int32_t mapPlayer, uint32_t address,
                     const std::u16string& name, int32_t kind);
    // Only with the registration open and a local player.
    bool CloseRegistration();
    // Game tear-down.
    void Disable() { m_iRegistrationOpen = m_iRegistrationClosed = 0; }

    // A player count above 8, a local id outside 0..count, a wrong guard
    // word or a block length outside its field throw CKZInvalidMapException.
    void Load(IKZChunk& chunk) override;
    void Save(IKZChunk& chunk) override;

    int GetPlayerCount() const { return m_iPlayerCount; }
    int GetLocalPlayer() const { return m_iLocalPlayer; }
    bool IsRegistrationClosed() const { return m_iRegistrationClosed != 0; }
    // True for a created player 1..count.
    bool IsPlayer(int id) const { return id >= 1 && id <= m_iPlayerCount && m_aInfo[id].m_byActive; }
    // The player created for slot (map player number) of the game description, 0 when none.
    int GetPlayerOfSlot(int slot) const;

    // Ids 0..8; 0 is never a player.
    CPlayerInfo& GetInfo(int id) { return m_aInfo[id]; }
    const CPlayerInfo& GetInfo(int id) const { return m_aInfo[id]; }
    CPlayerGameData& GetGameData(int id) { return m_aGameData[id]; }
    const CPlayerGameData& GetGameData(int id) const { return m_aGameData[id]; }

private:
    // People, colour and the local player in the tables the world reads.
    void PublishPlayerTables() const;

    CPlayerInfo m_aInfo[MAX_PLAYERS + 1];
    CPlayerGameData m_aGameData[MAX_PLAYERS + 1];
    int32_t m_iPlayerCount = 0;
    int32_t m_iLocalPlayer = 0;
    int32_t m_iRegistrationOpen = 0;
    int32_t m_iRegistrationClosed = 0;
    int32_t m_iExtra = 0;
};

extern CPlayerManager g_cPlayerManager;
