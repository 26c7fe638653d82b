#pragma once
// The game session's rows of the world's saved game: the logic ring, the
// players' game data and the statistics with their archive.

#include "BaseLib/WorldChunk.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerManager.h"
#include "logic/Statistic.h"
#include "logic/StatisticArchive.h"

namespace LogicWorldRows
{
// The ring of the running game, or an empty one when no game runs, so a
// saved world always says how many events were waiting. It is not read
// back with the world: the saved-game layer restores it with the clock.
void StoreRing(KZ::CMapFile& file);
void StorePlayers(KZ::CMapFile& file);
void LoadPlayers(KZ::CMapFile& file, const SWorldLoadArgs& args);
// The statistic and its archive: two chunks, one after the other.
void StoreStatistics(KZ::CMapFile& file);
void LoadStatistics(KZ::CMapFile& file, const SWorldLoadArgs& args);

inline constexpr uint16_t RING_CHUNK_IDS[] = {CLogicRingBuffer::CHUNK_ID};
inline constexpr uint16_t PLAYER_CHUNK_IDS[] = {CPlayerManager::CHUNK_ID};
inline constexpr uint16_t STATISTIC_CHUNK_IDS[] = {CStatistic::CHUNK_ID, CStatisticArchive::CHUNK_ID};
inline constexpr SWorldChunk RING{"logic ring", RING_CHUNK_IDS, false, &StoreRing, nullptr};
inline constexpr SWorldChunk PLAYERS{"players", PLAYER_CHUNK_IDS, true, &StorePlayers, &LoadPlayers};
inline constexpr SWorldChunk STATISTICS{"statistics", STATISTIC_CHUNK_IDS, true, &StoreStatistics, &LoadStatistics};
}  // namespace LogicWorldRows
