#pragma once
// What one player owns in the running game besides its units: the game
// state word (bit 0: the player has lost), the magic values, two Dark Tribe
// counters and the ids of its economy sectors. The game state is kept
// masked like the magic values. The sector list is derived: a load rebuilds
// it from the sector manager.

#include "BaseLib/IKZChunkObject.h"
#include "logic/MagicValues.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CPlayerGameData : public IKZChunkObject
{
public:
    static constexpr uint32_t GUARD = 0x76234526;
    static constexpr uint32_t MAGIC_BYTES = SMagicValues::WORDS * 4;
    static constexpr uint32_t COUNTER_BYTES = 8;

    CPlayerGameData() { Reset(); }

    void Reset();
    // A block shorter than ours (an older game) leaves the rest of the
    // field at its start values.
    void Load(IKZChunk& chunk) override;
    void Save(IKZChunk& chunk) override;

    uint32_t GetGameState() const { return m_uGameStateStored ^ GAME_STATE_MASK; }
    void SetGameState(uint32_t state) { m_uGameStateStored = state ^ GAME_STATE_MASK; }

    void AddSector(uint16_t id) { m_Sectors.push_back(id); }
    void RemoveSector(uint16_t id);
    void BeginSectors() { m_uCursor = 0; }
    // The next id, 0 at the end (and the cursor is back at the start).
    uint16_t NextSector();
    const std::vector<uint16_t>& GetSectors() const { return m_Sectors; }

    SMagicValues m_Magic;
    int32_t m_iMushroomFarmsDestroyed = 0;
    int32_t m_iServantsFreed = 0;

private:
    static constexpr uint32_t GAME_STATE_MASK = 0x3E91C4A7u;

    uint32_t m_uGameStateStored = GAME_STATE_MASK;
    std::vector<uint16_t> m_Sectors;  // derived, not saved
    size_t m_uCursor = 0;
};
