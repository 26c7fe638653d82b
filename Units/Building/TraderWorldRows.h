#pragma once
// The international trader's row of the world's saved game: its trade
// table as one chunk, which a saved game may lack.

#include "BaseLib/WorldChunk.h"
#include "Units/Building/InternationalTrader.h"

namespace TraderWorldRows
{
void Store(KZ::CMapFile& file);
// The trader starts afresh; a chunk it cannot read leaves it so, and the
// trading buildings then make their records from their own offers.
void Load(KZ::CMapFile& file, const SWorldLoadArgs& args);

inline constexpr uint16_t CHUNK_IDS[] = {CInternationalTrader::CHUNK_ID};
inline constexpr SWorldChunk CHUNK{"international trade", CHUNK_IDS, false, &Store, &Load};
}  // namespace TraderWorldRows
