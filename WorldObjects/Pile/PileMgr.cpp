/*
 * Creates, finds and deletes piles, and spreads loose goods over the ground. Piles live in the map
 * object manager's entity table and are named by id; the manager here keeps the memory pool and
 * the count that CreatePile raises and DeletePile lowers. Each new pile gets a role object that
 * matches its kind, either fresh or read from a stream. Goods dropped on a cell, or held in a
 * sector whose owner is known, are first translated to what that owner's people use.
 */
#include "WorldObjects/Pile/PileMgr.h"

#include <algorithm>
#include <csignal>
#include <istream>

#include "BaseLib/PersistStream.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/AnyWherePileRole.h"
#include "WorldObjects/Pile/BuildingSitePileRole.h"
#include "WorldObjects/Pile/DeliverPileRole.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/ProductionPileRole.h"
#include "WorldObjects/Pile/StoragePileRole.h"
#include "WorldObjects/Pile/TradePileRole.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/GridGeometry.h"
#include "Pathing/Tiling.h"
#include "libs/support/Tallowkit.h"
#include "WorldCore/PlayerTables.h"

PileMgr g_cPileMgr;

namespace
{
constexpr uint32_t POOL_BLOCKS_PER_CHUNK = 32;
constexpr const char* SOURCE_PATH = "WorldObjects\\Pile\\PileMgr";
constexpr const char* INTERNAL_ERROR = "Internal Error (P0)! Aborting!\nInterner Fehler (P0) aufgetreten! Programm wird beendet!";
// One of these flags is enough to keep a new heap off a cell.
constexpr uint8_t DROP_BLOCKING_FLAGS = CellFlag::BLOCKED | CellFlag::BUILDING | CellFlag::LEVELLING | CellFlag::RESERVED;

// Goods of the GOOD_ table.
enum : int
{
    GOOD_AGAVE = 1, GOOD_BATTLEAXE = 5, GOOD_BLOWGUN = 6, GOOD_BOW = 8, GOOD_GOAT = 13, GOOD_GRAIN = 16,
    GOOD_HONEY = 19, GOOD_MEAD = 23, GOOD_PIG = 26, GOOD_SHEEP = 30, GOOD_SWORD = 34, GOOD_TEQUILA = 35,
    GOOD_WINE = 37,
};

struct SSubstitute
{
    int m_iGood;
    int m_iReplacement;
};

// Per people (Roman, Viking, Maya, Dark Tribe) its substitutes, ended by good 0.
constexpr SSubstitute RACE_SUBSTITUTES[4][9] = {
    {{GOOD_AGAVE, GOOD_GRAIN}, {GOOD_BATTLEAXE, GOOD_SWORD}, {GOOD_BLOWGUN, GOOD_BOW}, {GOOD_GOAT, GOOD_SHEEP},
     {GOOD_HONEY, GOOD_GRAIN}, {GOOD_MEAD, GOOD_WINE}, {GOOD_TEQUILA, GOOD_WINE}, {GOOD_PIG, GOOD_SHEEP}, {0, 0}},
    {{GOOD_AGAVE, GOOD_HONEY}, {GOOD_BLOWGUN, GOOD_BATTLEAXE}, {GOOD_GOAT, GOOD_PIG}, {GOOD_SHEEP, GOOD_PIG},
     {GOOD_TEQUILA, GOOD_MEAD}, {GOOD_WINE, GOOD_MEAD}, {0, 0}},
    {{GOOD_BATTLEAXE, GOOD_BLOWGUN}, {GOOD_HONEY, GOOD_AGAVE}, {GOOD_MEAD, GOOD_TEQUILA}, {GOOD_SHEEP, GOOD_GOAT},
     {GOOD_PIG, GOOD_GOAT}, {GOOD_WINE, GOOD_TEQUILA}, {0, 0}},
    {{0, 0}},
};

// The good as the owner of the cell's territory uses it.
int GoodForCell(int good, int cell)
{
    // Land without a valid owner keeps the good unchanged.
    const int owner = g_WorldManager.GetCellOwner(cell);
    if (owner < 1 || owner > MAX_PLAYERS)
        return good;
    return TranslateGoodForRace(good, g_aPlayerRecords[owner].m_iRace);
}

bool IsFreeForDrop(int cell)
{
    // Besides being free of flags, objects and moving entities, the cell needs a walk sector, so
    // no heap is put where the tiling knows no walkable ground.
    return (g_WorldManager.GetFlags(cell) & DROP_BLOCKING_FLAGS) == 0 && g_WorldManager.GetStaticObjectId(cell) == 0 &&
           g_WorldManager.GetMovingEntityId(cell) == 0 && g_Tiling.IsInitialised() && g_Tiling.GetWalkSector(cell) != 0;
}
}  // namespace

int TranslateGoodForRace(int good, int race)
{
    // A race outside 0 to 3, such as the -1 for an unknown player, has no table row and gets the
    // good back unchanged.
    if (race < 0 || race > 3)
        return good;
    // The first match is final and is not translated again. For race 1, good 37 (wine) gives 23
    // (mead); for race 3 the row starts with its end mark, so nothing is replaced.
    for (const SSubstitute& substitute : RACE_SUBSTITUTES[race])
    {
        if (substitute.m_iGood == 0)
            break;
        if (substitute.m_iGood == good)
            return substitute.m_iReplacement;
    }
    return good;
}

PileMgr::PileMgr()
    : m_pPool(std::make_unique<CBlockPool>(sizeof(CPile), POOL_BLOCKS_PER_CHUNK))
{
}

PileMgr::~PileMgr() = default;

void PileMgr::Reset()
{
    // Only the counter is cleared; no pile is deleted here.
    m_iPileCount = 0;
}

void* PileMgr::AllocPileBlock(std::size_t size)
{
    return m_pPool->Alloc(size);
}

void PileMgr::FreePileBlock(void* block)
{
    if (block)
        m_pPool->Free(block);
}

CPile* PileMgr::GetPile(int id)
{
    IEntity* entity = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    // An id can belong to another sort of entity, so the kind is tested before the cast. Callers
    // must expect null for a stale or foreign id.
    return entity && entity->GetKind() == EntityKind::PILE ? dynamic_cast<CPile*>(entity) : nullptr;
}

std::unique_ptr<IPileRole> PileMgr::CreatePileRole(int kind)
{
    switch (kind)
    {
    case PileKind::PRODUCTION: return std::make_unique<CProductionPileRole>();
    case PileKind::DELIVER: return std::make_unique<CDeliverPileRole>();
    case PileKind::STORAGE: return std::make_unique<CStoragePileRole>();
    case PileKind::ANYWHERE: return std::make_unique<CAnyWherePileRole>();
    case PileKind::TRADE: return std::make_unique<CTradePileRole>();
    case PileKind::BUILDING_SITE: return std::make_unique<CBuildingSitePileRole>();
    default:
        // A report answered with 1 raises SIGTRAP to stop in a debugger. If the program goes on,
        // the caller gets null, which CreatePile turns into a failed creation.
        if (TallowkitDbgReport(TALLOWKIT_REPORT_ERROR, SOURCE_PATH, __LINE__, INTERNAL_ERROR) == 1)
            std::raise(SIGTRAP);
        return nullptr;
    }
}

namespace
{
template <typename TRole>
std::unique_ptr<IPileRole> LoadRole(uint32_t classId, std::istream& stream)
{
    // The class id is checked before the role is built, because the constructor would read another
    // class's data as its own.
    if (classId != TRole::s_uClassID || classId == CPersistence::NO_CLASS_ID)
        throw CKZInvalidMapException();
    return std::make_unique<TRole>(stream);
}
}  // namespace

std::unique_ptr<IPileRole> PileMgr::LoadPileRole(int kind, std::istream& stream)
{
    // The class id stands in front of the role's data and must be consumed here; the role
    // constructors start reading behind it.
    const uint32_t classId = ReadULong(stream);
    switch (kind)
    {
    case PileKind::PRODUCTION: return LoadRole<CProductionPileRole>(classId, stream);
    case PileKind::DELIVER: return LoadRole<CDeliverPileRole>(classId, stream);
    case PileKind::STORAGE: return LoadRole<CStoragePileRole>(classId, stream);
    case PileKind::ANYWHERE: return LoadRole<CAnyWherePileRole>(classId, stream);
    case PileKind::TRADE: return LoadRole<CTradePileRole>(classId, stream);
    case PileKind::BUILDING_SITE: return LoadRole<CBuildingSitePileRole>(classId, stream);
    default: throw CKZInvalidMapException();
    }
}

int PileMgr::CreatePile(int x, int y, int good, int amount, int roleKind, int variant, int slotByte, int drawOffsetX,
                        int drawOffsetY)
{
    if (m_iPileCount >= MAX_PILES || !g_pMapObjectMgr)
        return 0;
    // The count goes up first and is taken back when no role or entity id can be had, so a failed
    // call leaves it unchanged. An entity id is only asked for once the role exists.
    ++m_iPileCount;
    std::unique_ptr<IPileRole> role = CreatePileRole(roleKind);
    const int id = role ? g_pMapObjectMgr->GetFreeEntityId() : -1;
    if (id <= 0)
    {
        --m_iPileCount;
        return 0;
    }
    // The pointer is not kept: from here on the pile is reached by its id through GetPile.
    new CPile(x, y, good, amount, std::move(role), id, variant, slotByte, drawOffsetX, drawOffsetY);
    return id;
}

int PileMgr::DeletePile(int pileId)
{
    const CPile* pile = GetPile(pileId);
    // The test for a killed pile keeps a second call from lowering the count twice for the same
    // pile.
    if (!pile || pile->IsKilled())
        return 0;
    --m_iPileCount;
    g_pMapObjectMgr->KillEntity(pileId, 0);
    return 1;
}

int PileMgr::FindNearestPile(int firstPileId, int x, int y) const
{
    int best = 0;
    int bestDistance = 0;
    int id = firstPileId;
    // A damaged list may run in a circle: no list is longer than the number of piles.
    for (int steps = 0; id != 0 && steps < MAX_PILES; ++steps)
    {
        CPile* pile = GetPile(id);
        if (!pile)
            break;
        // Piles whose goods are all reserved have nothing to give and are passed over, but the
        // walk still goes on through their next id.
        if (pile->GetAmount() - pile->GetReserved() != 0)
        {
            int distance = GetHexDistance(pile->GetX() - x, pile->GetY() - y);
            // The role may change the distance before it is compared, so the winner need not be
            // the nearest by geometry.
            pile->GetRole()->AdjustDistance(*pile, distance);
            // Testing best for 0 lets the first candidate in, since bestDistance starts at 0. On a
            // tie the earlier pile stays: distances 7, 4, 4 choose the second.
            if (best == 0 || distance < bestDistance)
            {
                best = id;
                bestDistance = distance;
            }
        }
        id = pile->GetNextPileId();
    }
    return best;
}

void PileMgr::DropGoods(int x, int y, int good, int amount)
{
    if (!g_WorldManager.HasLayers())
        return;
    const CSpiralTable& spiral = CSpiralTable::Get();
    int remaining = amount;
    // Two cursors walk the same spiral. The leading one fills existing any-where piles, and the
    // other, DROP_CREATE_LAG (50) entries behind, creates heaps on free cells. Nearby piles are
    // thus topped up before new ones appear. Goods still left after the last entry are not placed.
    for (int i = 0; i < DROP_SPIRAL_ENTRIES && remaining > 0; ++i)
    {
        const int fx = x + spiral[i].m_cDx;
        const int fy = y + spiral[i].m_cDy;
        if (g_WorldManager.IsInside(fx, fy))
        {
            const int cell = g_WorldManager.GetCellIndex(fx, fy);
            if (CPile* pile = GetPile(g_WorldManager.GetPileAt(cell)))
            {
                // The dropped good is compared in its translated form, as the cell's owner would
                // use it, so it can join a pile that already holds the substitute.
                if (pile->GetGood() == GoodForCell(good, cell) && pile->GetRoleKind() == PileKind::ANYWHERE &&
                    pile->GetAmount() + pile->GetAnnounced() < CPile::MAX_AMOUNT)
                    remaining -= pile->AddGoods(std::min(remaining, CPile::MAX_AMOUNT - pile->GetAnnounced() - pile->GetAmount()));
            }
        }
        // The first heap can appear at step 50, on spiral entry 0, which is the drop cell itself
        // if that entry has no offset.
        if (i < DROP_CREATE_LAG || remaining <= 0)
            continue;
        const int cx = x + spiral[i - DROP_CREATE_LAG].m_cDx;
        const int cy = y + spiral[i - DROP_CREATE_LAG].m_cDy;
        if (!g_WorldManager.IsInside(cx, cy))
            continue;
        const int cell = g_WorldManager.GetCellIndex(cx, cy);
        if (!IsFreeForDrop(cell))
            continue;
        // A heap holds what its 8-bit amount can count; the cursor goes on with the rest.
        const int heap = std::min(remaining, 255);
        // The rest shrinks only when a pile was really created. With 300 left, 255 go on this cell
        // and 45 wait for the next step.
        if (CreatePile(cx, cy, GoodForCell(good, cell), heap, PileKind::ANYWHERE, 0, 0, 0, 0) != 0)
            remaining -= heap;
    }
}
