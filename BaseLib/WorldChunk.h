#pragma once
// What a part of the world declares of its saved-game chunks, in its own
// folder: its name for the trace, the chunk ids it owns, whether a saved
// game must hold them, and its store and load. The world's chunk table
// (logic/WorldChunkTable.cpp) lists the parts and gives each its place in
// the save and the load order.

#include <cstdint>
#include <span>

namespace KZ { class CMapFile; }

// What a load needs besides the container.
struct SWorldLoadArgs
{
    int m_iMapSize = 0;  // the side of the square map (the game description's landscape value)
};

struct SWorldChunk
{
    const char* m_pszName;                 // the part, for the trace
    std::span<const uint16_t> m_ChunkIds;  // sub-id 0 each
    bool m_bRequired;                      // a missing chunk is a damaged saved game
    void (*m_pfnStore)(KZ::CMapFile& file);
    void (*m_pfnLoad)(KZ::CMapFile& file, const SWorldLoadArgs& args);  // null when not read back with the world
};
