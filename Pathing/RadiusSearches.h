#pragma once
// Iterators over the entities around a cell: each keeps its block list and
// filters and goes on from the last entity it returned, so a caller can
// stop at the first useful answer or walk them all.

#include <cstdint>

#include "Pathing/BlockList.h"

class IEntity;

// Base of the block-list iterators: the blocks, the list kind, the place.
class CBlockEntitySearch
{
protected:
    void Start(int x, int y, int radius, int list);
    // The next entity of the list in block-list order, or null at the end.
    IEntity* NextInBlocks();
    bool IsWithin(const IEntity& entity) const;

    SBlockList m_Blocks;
    int m_iX = 0;
    int m_iY = 0;
    int m_iRadius = 0;
    int m_iList = 0;
    int m_iBlock = -1;        // current block index, -1 before the first
    uint16_t m_wNext = 0;     // next entity id of the current block's list
    int m_iRemaining = 0;     // entities left in the current block's list
};

// Settlers of players hostile to a player, of the categories in a mask;
// blocks whose counters show less than 16 foreign strength are skipped.
class CSettlerRadiusSearch : public CBlockEntitySearch
{
public:
    void Init(int x, int y, int radius, uint32_t categoryMask, int player);
    bool Next(IEntity*& entity);

private:
    uint32_t m_uCategoryMask = 0;
    int m_iTeam = 0;
    uint32_t m_uHostileMask = 0;
};

// Buildings with the commandable/manned flag.
class CBuildingRadiusSearch : public CBlockEntitySearch
{
public:
    void Init(int x, int y, int radius);
    bool Next(IEntity*& entity);
};

// Manned buildings of players hostile to a player; with the flag military
// buildings (category 12) only.
class CHostileBuildingSearch : public CBlockEntitySearch
{
public:
    void Init(int x, int y, int radius, int player, bool militaryOnly);
    bool Next(IEntity*& entity);

private:
    uint32_t m_uHostileMask = 0;
    bool m_bMilitaryOnly = false;
};

// Commandable moving entities on the cells around a centre in spiral order.
class CSpiralEntitySearch
{
public:
    void Init(int x, int y, int radius, uint32_t playerMask, uint32_t categoryMask);
    bool Next(IEntity*& entity);
    int32_t GetLastCell() const { return m_iLastCell; }

private:
    int m_iIndex = 0;
    int m_iX = 0;
    int m_iY = 0;
    int m_iLastIndex = -1;
    int32_t m_iLastCell = -1;  // packed position of the last find
    uint32_t m_uPlayerMask = 0;
    uint32_t m_uCategoryMask = 0;
};
