#pragma once
// The world's chunks in a saved game, in one table: per part of the world
// the chunk ids it owns, its store and its load, and its place in each of
// the two orders. A saved game writes the parts in one order and reads
// them back in another, because some loads need others done first (the
// layers before everything that stands on them).
//
// A subsystem that saves a part of the world declares its SWorldChunk in
// its own folder (its name, chunk ids, whether they must be present, its
// store and load); WorldChunkTable.cpp lists it with its step in the save
// order and in the load order of the saved game.

#include "BaseLib/WorldChunk.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct SWorldChunkRow
{
    const char* m_pszName;               // the part, for the trace
    const char* m_pszSaveTrace;          // the saving step's trace ("\tSave %s\t\tok"), null for none
    const char* m_pszLoadTrace;          // the loading step's trace ("\tLoad %s\t\tok"), null for none
    std::span<const uint16_t> m_ChunkIds;  // sub-id 0 each
    int m_iSaveStep;                     // place in the save order, from 1
    int m_iLoadStep;                     // place in the load order, from 1; 0 when not read back
    bool m_bRequired;                    // a missing chunk is a damaged saved game
    void (*m_pfnStore)(KZ::CMapFile& file);
    void (*m_pfnLoad)(KZ::CMapFile& file, const SWorldLoadArgs& args);
};

class CWorldChunkTable
{
public:
    // Steps must be positive and unique in each order (0 allowed as a
    // load step); a table that breaks this is a programming error and
    // throws std::logic_error.
    explicit CWorldChunkTable(std::span<const SWorldChunkRow> rows);

    // The table of the world as it is built today.
    static const CWorldChunkTable& World();

    // The time a step of a store or load took, for a bench to show per
    // chunk; the game itself only traces it.
    struct SStepTime
    {
        const char* m_pszName;
        double m_dMs;
    };
    // Every later Store and Load appends its steps' times to the list;
    // null stops it.
    static void WatchSteps(std::vector<SStepTime>* steps);

    const std::vector<const SWorldChunkRow*>& GetSaveOrder() const { return m_SaveOrder; }
    const std::vector<const SWorldChunkRow*>& GetLoadOrder() const { return m_LoadOrder; }

    // Stores every row in the save order, tracing each step and its time.
    void Store(KZ::CMapFile& file) const;
    // Loads every row with a load step in the load order. Every row's
    // chunks are looked up first: a required row with a missing chunk
    // throws CKZInvalidMapException before any row has loaded; an optional
    // row with a missing chunk is skipped. When a row fails, `failed` (if
    // given) says which: "chunk 162 (buildings) damaged" or "... missing".
    void Load(KZ::CMapFile& file, const SWorldLoadArgs& args, std::string* failed = nullptr) const;

private:
    std::vector<const SWorldChunkRow*> m_SaveOrder;
    std::vector<const SWorldChunkRow*> m_LoadOrder;
};
