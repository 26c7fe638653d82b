#pragma once
// The pile manager: owns the pile pool, creates piles with their roles and
// counts them against the limit of 20000, deletes them, finds the nearest
// pile that can give goods, drops loose goods on the ground around a cell,
// creates a map's start piles and saves and loads all piles (chunk 163).
// One instance for the whole program; Reset at every game set-up.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "BaseLib/BlockPool.h"

class CPile;
class IPileRole;
namespace KZ { class CMapFile; }

class PileMgr
{
public:
    static constexpr int MAX_PILES = 20000;
    static constexpr int CHUNK_ID = 163;
    static constexpr int MAP_CHUNK_ID = 9;
    static constexpr uint32_t CHUNK_VERSION = 1;
    static constexpr int MAP_RECORD_SIZE = 8;
    static constexpr uint8_t MAP_ANYWHERE_MARK = 0xFE;
    static constexpr int DROP_SPIRAL_ENTRIES = 10000;
    static constexpr int DROP_CREATE_LAG = 50;

    PileMgr();
    ~PileMgr();
    PileMgr(const PileMgr&) = delete;
    PileMgr& operator=(const PileMgr&) = delete;

    // Pile count 0; at every game set-up.
    void Reset();

    // A role of the kind 0..5 with pile id 0; any other kind is an internal
    // error (fatal report) and gives null.
    static std::unique_ptr<IPileRole> CreatePileRole(int kind);
    // The stored role of a pile of the kind: the class id in the stream
    // must be that kind's class; else CKZInvalidMapException.
    static std::unique_ptr<IPileRole> LoadPileRole(int kind, std::istream& stream);

    // The new pile's id; 0 when the limit is reached or no entity id or role can be had.
    int CreatePile(int x, int y, int good, int amount, int roleKind, int variant, int slotByte, int drawOffsetX,
                   int drawOffsetY);
    // Kills a live pile; 1 when it did, 0 for an id that names none.
    int DeletePile(int pileId);
    // The nearest pile with unreserved goods in a sector's per-good list.
    int FindNearestPile(int firstPileId, int x, int y) const;
    void DropGoods(int x, int y, int good, int amount);
    // Whether map chunk 9 holds the records its element count names; a map
    // whose chunk does not is damaged (the map checker asks the same).
    static bool MapRecordsFit(uint32_t length, uint32_t elementCount);
    // The start piles of map chunk 9; damaged records are skipped with a trace.
    void LoadMapPiles(KZ::CMapFile& file);
    void LoadMapPiles(const uint8_t* data, uint32_t length, uint32_t elementCount);

    // Chunk 163.
    void Store(KZ::CMapFile& file) const;
    std::string StoreText() const;
    void Load(KZ::CMapFile& file);
    // Every pile is read before the load is kept: a damaged text throws
    // CKZInvalidMapException and leaves no pile of it behind.
    void LoadText(const char* text, std::size_t size);

    int GetPileCount() const { return m_iPileCount; }

    // The pool behind CPile's operator new and delete.
    void* AllocPileBlock(std::size_t size);
    void FreePileBlock(void* block);

    // The pile of an id, null when the id names no pile.
    static CPile* GetPile(int id);

private:
    std::unique_ptr<CBlockPool> m_pPool;
    int32_t m_iPileCount = 0;
};

// The good a people uses in place of another (mead for wine in Viking
// land); the good itself when the people has no substitute.
int TranslateGoodForRace(int good, int race);

// The program's pile manager.
extern PileMgr g_cPileMgr;
