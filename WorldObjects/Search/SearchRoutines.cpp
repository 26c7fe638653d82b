/*
 * Answers for one map cell whether a worker can sow, harvest, dig or hunt there, and picks free
 * units for transport. The search type number indexes a constant table whose rows hold the cell
 * tests. The tests read ground, resource, flags and objects from the world, but several also
 * change it: a caught fish lowers the resource, and a chosen plant, tree or stone becomes an own
 * instance. Some draw random numbers too, so calling a test twice is not the same as calling it
 * once. The transport part walks the session's free lists or asks the economy sector service for a
 * carrier.
 */
#include "WorldObjects/Search/SearchRoutines.h"

#include <array>
#include <cstdlib>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Deco/IDecoObject.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/MovingEntity.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/GridGeometry.h"
#include "Pathing/Tiling.h"
#include "WorldCore/GameInfoRecord.h"

namespace
{
constexpr uint8_t SEED_BLOCKERS = 0x7F;
constexpr int MAX_SEED_SLOPE = 7;
constexpr uint32_t NO_CATCH_BELOW = 21626;
constexpr int FISH_CELLS = 19;  // the cell and those within distance 2
constexpr uint32_t FREE_SETTLER_READY = 0x1000;
constexpr uint32_t VENISON_FLAGS = 0x3000000;

int CellOf(int x, int y)
{
    return g_WorldManager.GetCellIndex(x, y);
}

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

IDecoObject* DecorationOn(int cell)
{
    IEntity* entity = RequireMapObjectMgr().GetEntity(g_WorldManager.GetStaticObjectId(cell));
    // The kind check is what makes the static_cast valid; an empty cell or another kind of entity
    // gives null.
    return entity && entity->GetKind() == EntityKind::DECORATION ? static_cast<IDecoObject*>(entity) : nullptr;
}

// True when the test holds for the cell and for every neighbour inside the map.
template <typename TTest>
bool CellAndNeighbours(int x, int y, TTest test)
{
    if (!test(CellOf(x, y)))
        return false;
    for (int d = 0; d < DIRECTION_COUNT; ++d)
    {
        const int nx = x + g_acDirDx[d];
        const int ny = y + g_acDirDy[d];
        // Neighbours beyond the edge are skipped, not failed, so a cell on the map border can
        // still pass.
        if (g_WorldManager.IsInside(nx, ny) && !test(CellOf(nx, ny)))
            return false;
    }
    return true;
}

bool NoSeedBlockers(int cell)
{
    return (g_WorldManager.GetFlags(cell) & SEED_BLOCKERS) == 0;
}

// Ground type and slope are checked for the cell alone, the blocking flags for its neighbours as
// well. The answer is -1 for a usable position and 0 otherwise.
int32_t SeedPosition(int x, int y, int groundLow, int groundHigh, bool steep)
{
    const int cell = CellOf(x, y);
    if (!InRange(g_WorldManager.GetGroundType(cell), groundLow, groundHigh))
        return 0;
    const int slope = GetTerrainSlope(cell);
    // The steep switch turns the limit round: a slope of 7 suits only the flat crops, a slope of 8
    // only the steep one.
    if (steep ? slope <= MAX_SEED_SLOPE : slope > MAX_SEED_SLOPE)
        return 0;
    if (steep && !((*g_WorldManager.GetRenderLayer())[size_t(cell)].m_byLandscapeFlags & 0x08))
        return 0;
    return CellAndNeighbours(x, y, NoSeedBlockers) ? -1 : 0;
}

// A ripe shared plant of one of the types gets an own copy for the worker.
int32_t RipePlant(int x, int y, int typeA, int typeB)
{
    const IDecoObject* object = DecorationOn(CellOf(x, y));
    // A plant that is no longer static already has its own instance and is not handed out again.
    if (!object || (object->GetType() != typeA && object->GetType() != typeB) ||
        !object->HasStateFlags(DecoFlag::RIPE) || !object->IsStatic())
        return 0;
    return DecoObjMgr::Get().MakeOwnInstance(x, y);
}

// Shared by the mineral searches, which differ only in their resource range; both ends of the
// range count.
int32_t ResourceIn(int x, int y, int low, int high)
{
    return InRange(g_WorldManager.GetResource(CellOf(x, y)), low, high) ? -1 : 0;
}

int32_t TestFish(int x, int y, int)
{
    // A margin of two cells keeps the whole spiral inside the map, so the loop needs no check per
    // cell.
    if (x < 2 || y < 2 || x >= g_WorldManager.GetWidth() - 2 || y >= g_WorldManager.GetHeight() - 2)
        return 0;
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = 0; i < FISH_CELLS; ++i)
    {
        const int cell = CellOf(x + spiral[i].m_cDx, y + spiral[i].m_cDy);
        const uint8_t fish = g_WorldManager.GetResource(cell);
        const uint8_t ground = g_WorldManager.GetGroundType(cell);
        // A cell with a resource of 0 holds no fish and is passed over, as is dark land or ground
        // outside the two accepted ranges.
        if (!InRange(fish, 1, 15) || g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND) ||
            !(ground < 16 || InRange(ground, 96, 111)))
            continue;
        // The first cell with fish settles the search either way. A low draw gives -1, a place to
        // fish without a catch, and leaves the stock as it was.
        if (GameRandomDraw() < NO_CATCH_BELOW)
            return -1;
        // The catch is taken from the map here, within the test. A stock of 1 falls to 0, and the
        // cell then no longer counts as a fishing place.
        g_WorldManager.SetResource(cell, uint8_t(fish - 1));
        return 1;
    }
    return 0;
}

int32_t TestGrainSeedPos(int x, int y, int) { return SeedPosition(x, y, 16, 31, false); }
int32_t TestGrain(int x, int y, int) { return RipePlant(x, y, DecoType::GRAIN_A, DecoType::GRAIN_B); }
int32_t TestAgaveSeedPos(int x, int y, int) { return SeedPosition(x, y, 64, 79, false); }
int32_t TestAgave(int x, int y, int) { return RipePlant(x, y, DecoType::AGAVE, DecoType::AGAVE); }

int32_t TreeSeedPosition(int x, int y, int argument, bool maya)
{
    // Something that can move stands on the cell, so it is refused before a random number is
    // drawn.
    if (g_WorldManager.GetMovingEntityId(CellOf(x, y)) != 0)
        return 0;
    static constexpr std::array<int, 8> VARIANTS = {0, 0, 1, 1, 1, 1, 1, 2};
    const uint32_t state = GameRandomNext();
    // The variant only matters to the placement test below. If any of the low four argument bits
    // is set, variant 1 comes up for one of the four values of the two random bits and variant 0
    // for the other three. Otherwise the table weights the choice: of eight values, two give 0,
    // five give 1 and one gives 2.
    const int variant = (argument & 0x0F) != 0 ? (((state >> 16) & 3) == 0 ? 1 : 0) : VARIANTS[state & 7];
    if (!DecoObjMgr::Get().CanPlaceObject(x, y, DecoType::TREE_FIRST, false, variant))
        return 0;
    // Unlike in SeedPosition, the ground rule here covers the neighbours too. Type 29 is left out
    // of the range 16 to 31; the Maya form also takes 64 to 79.
    const auto ground = [maya](int cell) {
        const int g = g_WorldManager.GetGroundType(cell);
        return (InRange(g, 16, 31) && g != 29) || (maya && InRange(g, 64, 79));
    };
    return CellAndNeighbours(x, y, ground) ? -1 : 0;
}

int32_t TestTreeSeedPos(int x, int y, int argument) { return TreeSeedPosition(x, y, argument, false); }
int32_t TestTreeSeedPosMaya(int x, int y, int argument) { return TreeSeedPosition(x, y, argument, true); }

int32_t TestTree(int x, int y, int)
{
    const int cell = CellOf(x, y);
    if (g_WorldManager.GetFlags(cell) & (CellFlag::DARK_LAND | CellFlag::RESERVED))
        return 0;
    // The resource range is what marks a tree here; the type of the decoration is not tested.
    if (!InRange(g_WorldManager.GetResource(cell), 112, 127))
        return 0;
    const IDecoObject* tree = DecorationOn(cell);
    if (!tree)
        return 0;
    // An own instance has already been made of this tree, so it is logged and refused instead of
    // being given out a second time.
    if (!tree->IsStatic())
    {
        TraceF("Searchroutines: Tree %u, X: %u, Y: %u, Type: %u was already dynamic instance !!!", unsigned(tree->GetId()),
               unsigned(x), unsigned(y), unsigned(tree->GetType()));
        return 0;
    }
    return DecoObjMgr::Get().MakeOwnInstance(x, y);
}

int32_t TestVineSeedPos(int x, int y, int) { return SeedPosition(x, y, 16, 31, true); }
int32_t TestVine(int x, int y, int) { return RipePlant(x, y, DecoType::VINE, DecoType::VINE); }

int32_t TestBeehiveSeedPos(int x, int y, int)
{
    // The draw is made on each call, so the same cell may be accepted once and refused the next
    // time if the variants differ in the room they need.
    const int variant = int(GameRandomDraw() % 3);
    return DecoObjMgr::Get().CanPlaceObject(x, y, DecoType::HIVE, false, variant) ? -1 : 0;
}

int32_t TestBeehive(int x, int y, int)
{
    const int cell = CellOf(x, y);
    const IDecoObject* hive = DecorationOn(cell);
    // The hive is returned as it stands, with no own instance made, so the cell's reserved flag is
    // what keeps a hive already claimed from being found.
    if (!hive || hive->GetType() != DecoType::HIVE || g_WorldManager.HasFlag(cell, CellFlag::RESERVED) ||
        !hive->HasStateFlags(DecoFlag::RIPE))
        return 0;
    return hive->GetId();
}

int32_t TestMushroomSeedPos(int x, int y, int)
{
    // Mushrooms are the one crop here that needs dark land; its absence ends the test before
    // placement is tried.
    if (!g_WorldManager.HasFlag(CellOf(x, y), CellFlag::DARK_LAND))
        return 0;
    return DecoObjMgr::Get().CanPlaceObject(x, y, DecoType::MUSHROOM_FIRST, false, 0) ? -1 : 0;
}

int32_t TestMushroom(int x, int y, int)
{
    const IDecoObject* mushroom = DecorationOn(CellOf(x, y));
    if (!mushroom || !DecoType::IsMushroom(mushroom->GetType()) || !mushroom->HasStateFlags(DecoFlag::RIPE) ||
        !mushroom->IsStatic())
        return 0;
    return mushroom->GetId();
}

int32_t TestStone(int x, int y, int)
{
    const int cell = CellOf(x, y);
    // Both the resource and the object must agree: a stone decoration on a cell whose resource is
    // outside 96 to 111 is not offered.
    if (g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND) || !InRange(g_WorldManager.GetResource(cell), 96, 111))
        return 0;
    const IDecoObject* stone = DecorationOn(cell);
    if (!stone || !stone->IsStatic() || !DecoType::IsStone(stone->GetType()))
        return 0;
    return DecoObjMgr::Get().MakeOwnInstance(x, y);
}

int32_t TestVenison(int x, int y, int)
{
    // Animals are found through the cell's moving entity, not through the static object that the
    // plant tests use.
    const IEntity* animal = RequireMapObjectMgr().GetEntity(g_WorldManager.GetMovingEntityId(CellOf(x, y)));
    // Before the animals are populated and after the game nothing is huntable.
    if (!animal || animal->GetKind() != EntityKind::ANIMAL || !g_cAnimalMgr.IsPopulated() ||
        !g_cAnimalMgr.IsHuntable(animal->GetType()) ||
        !animal->HasStateFlags(VENISON_FLAGS))
        return 0;
    return animal->GetId();
}

// Answers 1 where the other position tests answer -1.
int32_t TestWater(int x, int y, int) { return InRange(g_WorldManager.GetGroundType(CellOf(x, y)), 96, 111) ? 1 : 0; }
int32_t TestGold(int x, int y, int) { return ResourceIn(x, y, 16, 31); }
int32_t TestIron(int x, int y, int) { return ResourceIn(x, y, 32, 47); }
// Coal answers on the resource range of gold.
int32_t TestCoal(int x, int y, int) { return ResourceIn(x, y, 16, 31); }
int32_t TestGranite(int x, int y, int) { return ResourceIn(x, y, 80, 95); }
int32_t TestSulfur(int x, int y, int) { return ResourceIn(x, y, 64, 79); }
int32_t TestDarkLand(int x, int y, int) { return g_WorldManager.HasFlag(CellOf(x, y), CellFlag::DARK_LAND) ? -1 : 0; }
int32_t TestGreenLand(int x, int y, int) { return g_WorldManager.HasFlag(CellOf(x, y), CellFlag::DARK_LAND) ? 0 : -1; }

// The position of a row is its search type number, so the order must follow the SearchType
// constants: TREE is 8 and its test stands in row 8. A row inserted in the middle would shift the
// types after it. Row 0 has a null test, which callers must check before calling.
constexpr std::array<SSearchTypeInfo, SearchType::COUNT> SEARCH_TYPES = {{
    {nullptr, 0, 0, 0, "SEARCH_NO_SEARCH"},
    {TestFish, 0, 0, 0, "SEARCH_FISH"},
    {TestGrainSeedPos, 1, 0, 0, "SEARCH_GRAIN_SEED_POS"},
    {TestGrain, 1, 0, 0, "SEARCH_GRAIN"},
    {TestAgaveSeedPos, 1, 0, -1, "SEARCH_AGAVE_SEED_POS"},
    {TestAgave, 1, 0, -1, "SEARCH_AGAVE"},
    {TestTreeSeedPos, 1, -1, -1, "SEARCH_TREE_SEED_POS"},
    {TestTreeSeedPosMaya, 1, -1, -1, "SEARCH_TREE_SEED_POS_MAYA"},
    {TestTree, 1, 1, 1, "SEARCH_TREE"},
    {TestVineSeedPos, 1, -1, -1, "SEARCH_VINE_SEED_POS"},
    {TestVine, 1, 1, 1, "SEARCH_VINE"},
    {TestBeehiveSeedPos, 1, 0, -1, "SEARCH_BEEHIVE_SEED_POS"},
    {TestBeehive, 1, 0, 1, "SEARCH_BEEHIVE"},
    {TestMushroomSeedPos, 1, 0, -1, "SEARCH_MUSHROOM_SEED_POS"},
    {TestMushroom, 1, 0, -1, "SEARCH_MUSHROOM"},
    {TestStone, 1, 2, 2, "SEARCH_STONE"},
    {TestVenison, 1, 0, 0, "SEARCH_VENISON"},
    {TestWater, 1, 0, 0, "SEARCH_WATER"},
    {TestGold, 0, 0, 0, "SEARCH_GOLD"},
    {TestIron, 0, 0, 0, "SEARCH_IRON"},
    {TestCoal, 0, 0, 0, "SEARCH_COAL"},
    {TestGranite, 0, 0, 0, "SEARCH_GRANITE"},
    {TestSulfur, 0, 0, 0, "SEARCH_SULFUR"},
    {TestDarkLand, 0, 0, 0, "SEARCH_DARK_LAND"},
    {TestGreenLand, 0, 0, 0, "SEARCH_GREEN_LAND"},
}};

int HeightAt(int x, int y)
{
    return (*g_WorldManager.GetRenderLayer())[size_t(CellOf(x, y))].m_byHeight;
}

// The next member of a free list; linked through the second animation word.
int NextInFreeList(const IEntity& entity)
{
    // The cast away from const is needed for the accessor; the entity is only read. An entity
    // without animation data gives 0, which ends the walk.
    const IAnimatedEntity* animated = const_cast<IEntity&>(entity).AsAnimatedEntity();
    return animated ? animated->m_awAnimWords[1] : 0;
}
}  // namespace

const SSearchTypeInfo& GetSearchTypeInfo(int type)
{
    return SEARCH_TYPES[size_t(type >= 1 && type < SearchType::COUNT ? type : 0)];
}

// Compares the neighbours with each other and never looks at the cell's own height: 10 on one side
// and 18 on the other give 8, while a peak between two equal neighbours gives 0. If no axis has
// both cells inside the map, the result is 0.
int GetTerrainSlope(int cell)
{
    const int width = g_WorldManager.GetWidth();
    // Undoes the row by row cell index: with a width of 100, cell 205 is x 5, y 2.
    const int x = cell % width;
    const int y = cell / width;
    static constexpr int AXES[3][2] = {{1, 0}, {0, 1}, {1, 1}};
    int slope = 0;
    for (const auto& axis : AXES)
    {
        const int ax = x - axis[0], ay = y - axis[1];
        const int bx = x + axis[0], by = y + axis[1];
        if (!g_WorldManager.IsInside(ax, ay) || !g_WorldManager.IsInside(bx, by))
            continue;
        slope = std::max(slope, std::abs(HeightAt(ax, ay) - HeightAt(bx, by)));
    }
    return slope;
}

IEntity* FindNearestFreeEntityInSector(int kindClass, int type, int player, int x, int y)
{
    if (!g_WorldManager.IsInside(x, y))
        return nullptr;
    const CMapObjectMgr& table = RequireMapObjectMgr();
    const uint16_t sector = g_Tiling.GetWalkSector(CellOf(x, y));
    const bool settlers = kindClass == 1;
    // The two calls take type and player in opposite order.
    int id = settlers ? Service<IGameSession>().GetFirstFreeSettler(type, player)
                      : Service<IGameSession>().GetFirstFreeVehicle(player, type);
    IEntity* best = nullptr;
    int bestDistance = 0;
    // A list never holds more entities than the table; the bound keeps a
    // damaged link from looping.
    for (int steps = 0; id != 0 && steps < ENTITY_TABLE_SIZE; ++steps)
    {
        IEntity* entity = table.GetEntity(id);
        if (!entity)
            break;
        // The link is read before the filters below, so that each continue moves on to the next
        // member instead of staying on this one.
        id = NextInFreeList(*entity);
        const uint8_t kind = entity->GetKind();
        // For vehicles the list may also hold ships, and both kinds are accepted.
        if (settlers ? kind != EntityKind::SETTLER : (kind != EntityKind::VEHICLE && kind != EntityKind::SHIP))
            continue;
        if (settlers && !entity->HasStateFlags(FREE_SETTLER_READY))
            continue;
        // The position is checked first, because the sector lookup uses the entity's map index.
        if (!g_WorldManager.IsInside(entity->GetX(), entity->GetY()) ||
            g_Tiling.GetWalkSector(entity->GetMapIndex()) != sector)
            continue;
        const auto* moving = dynamic_cast<const IMovingEntity*>(entity);
        // Being on the free list is not enough: the unit must also be waiting for work at this
        // moment.
        if (!moving || !moving->IsAwaitingWork())
            continue;
        const int distance = GetHexDistance(entity->GetX() - x, entity->GetY() - y);
        if (!best || distance < bestDistance)
        {
            best = entity;
            bestDistance = distance;
        }
    }
    return best;
}

IEntity* FindTransportSettlerForTrip(int kind, int player, int sourceX, int sourceY, int destX, int destY, int& code)
{
    // The donkey is sought in the walkable sector of the source, and the destination is not looked
    // at. If none is found, the search goes on to a carrier.
    if (kind == 4)
    {
        if (IEntity* donkey = FindNearestFreeEntityInSector(1, SETTLER_DONKEY, player, sourceX, sourceY))
        {
            code = 8;
            return donkey;
        }
    }
    if (!g_WorldManager.IsInside(sourceX, sourceY) || !g_WorldManager.IsInside(destX, destY))
        return nullptr;
    const int sector = g_Tiling.GetEcoSector(CellOf(sourceX, sourceY));
    // Sector 0 is refused even when both ends share it. On this and the other null returns the
    // code is left unwritten, so callers should read it only together with a unit.
    if (sector == 0 || sector != g_Tiling.GetEcoSector(CellOf(destX, destY)))
        return nullptr;
    IEcoSectorService& sectors = Service<IEcoSectorService>();
    const int id = sectors.FindNearestFreeSettler(sector, SETTLER_CARRIER, sourceX, sourceY);
    if (id == 0)
        return nullptr;
    IEntity* settler = RequireMapObjectMgr().GetEntity(id);
    if (!settler || settler->GetKind() != EntityKind::SETTLER)
    {
        // Not a settler: the id leaves the list, the entity is not touched.
        sectors.DiscardFreeSettlerId(sector, id);
        return nullptr;
    }
    // Taken off the free list before it is returned, so that the next request cannot get the same
    // carrier. The donkey above stays on its list.
    sectors.RemoveFreeSettler(sector, id);
    code = 1;
    return settler;
}
