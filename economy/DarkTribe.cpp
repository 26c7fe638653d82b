/*
 * Turns cells between dark and green land with whatever stands on them, and sends the tribe's
 * settlers to farms, temples or fortresses. Land changes start in SpreadDarkLand or MakeLandGreen:
 * SetDarkLandCell changes the cell, converts a decoration on it or tests whether it closes a ring
 * round blocked cells, and FillEnclosedNeighbours then draws in neighbours left surrounded. The
 * settler methods work by id: they find a building in the player's lists, tie the settler to it
 * and post the settler an event. The lasting state lies in the world's flag layer, the buildings
 * and the settlers.
 */
#include "economy/DarkTribe.h"

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/DarkMushroomFarmRole.h"
#include "Units/Building/DarkTempleRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/GroundTypes.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Effects/Effects.h"
#include "platform/Lumenforge/ILumenforge.h"

CDarkTribe g_DarkTribe;

namespace
{
// How far from a closing cell the decoration it encloses may stand.
constexpr int DECORATION_REACH = 3;
// Each pass of the loop in CirclesBlockedArea counts, a turn at a blocked cell as much as a step;
// a walk that uses them up gives false.
constexpr int CONTOUR_STEPS = 16384;
// Smoke where a decoration vanishes without a counterpart.
constexpr int EFFECT_ANIM_SMOKE = 64;
constexpr int SOUND_ANIMAL_BURN = 69;
// The computer players' event of a cell that turned dark or green.
constexpr int AI_LAND_CHANGED = 29;

bool IsDark(int cell)
{
    return g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND);
}

// Ground that never darkens: blocking ground and ground types 32..47.
bool CanDarken(uint8_t ground)
{
    return !(GroundType::GetProperty(ground) & GroundType::BLOCKS) && (ground < 32 || ground > 47);
}
}  // namespace

int CDarkTribe::FindDarkTemple(int player)
{
    const CBuildingMgr& buildings = GetBuildingMgr();
    // A fortress is reached only when the whole temple list holds no finished, living building.
    // Within a type the list's order decides, not the distance.
    for (const int type : {BuildingType::DARKTEMPLE, BuildingType::FORTRESS})
        for (const CBuilding* b = GetBuilding(buildings.GetFirstBuildingId(player, type)); b;
             b = GetBuilding(b->GetNextInList()))
            if (!b->IsKilled() && b->HasStateFlags(BuildingFlag::FINISHED))
                return b->GetId();
    return 0;
}

// Gives -1 for an unknown settler, 0 when the player has neither building and the settler gets its
// default job list, and 1 when the event was posted.
int CDarkTribe::SendToDarkTemple(int settlerId, int value)
{
    CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    if (!settler)
        return -1;
    const int temple = FindDarkTemple(settler->GetPlayer());
    if (temple == 0)
    {
        settler->StartDefaultJobList();
        return 0;
    }
    settler->AttachToBuilding(temple);
    // Only the low byte of value travels with the event: 261 arrives as 5.
    settler->PostEvent(CEntityEvent(2, 0, temple, value & 0xFF, 0));
    return 1;
}

// Gives -1 when the farm or a finished temple or fortress is missing, 0 when no farmer came of it,
// else the new farmer's id.
int CDarkTribe::CreateFarmWorker(int farmId)
{
    const CBuilding* farm = GetBuilding(farmId);
    if (!farm || farm->GetType() != BuildingType::MUSHROOMFARM)
        return -1;
    CBuilding* temple = GetBuilding(FindDarkTemple(farm->GetPlayer()));
    if (!temple)
        return -1;
    // Only a dark temple makes farmers; a fortress takes them back only.
    auto* role = dynamic_cast<CDarkTempleRole*>(temple->GetRole());
    const int farmer = role ? role->CreateSettlerAtTemple(*temple, SETTLER_MUSHROOMFARMER) : 0;
    CSettler* settler = SettlerWorld::LookUpSettler(farmer);
    if (!settler)
        return 0;
    settler->AttachToBuilding(farmId);
    settler->PostEvent(CEntityEvent(1, 0, farmId, 0, 0));
    return farmer;
}

int CDarkTribe::FindFarmForSlave(int slaveId)
{
    constexpr int MOST_SLAVES = 5;
    constexpr int SLAVE_DISTANCE = 50;
    const CSettler* slave = SettlerWorld::LookUpSettler(slaveId);
    if (!slave)
        return 0;
    const int area = SettlerWorld::GetWalkSector(slave->GetPosition());
    int best = 0;
    // Starting at the limit lets a first farm with up to three slaves win outright, while one with
    // four has to pass the distance test.
    int bestSlaves = MOST_SLAVES;
    int bestDistance = 16384;
    for (const CBuilding* b = GetBuilding(GetBuildingMgr().GetFirstBuildingId(slave->GetPlayer(), BuildingType::MUSHROOMFARM));
         b; b = GetBuilding(b->GetNextInList()))
    {
        const auto* farm = dynamic_cast<const CDarkMushroomFarmRole*>(b->GetRole());
        const int32_t flag = b->GetFlagPos();
        if (b->IsKilled() || !b->HasStateFlags(BuildingFlag::FINISHED) || !farm ||
            SettlerWorld::GetWalkSector(flag) != area)
            continue;
        const int slaves = farm->GetHelpers();
        if (slaves >= MOST_SLAVES)
            continue;
        const int distance = GetHexDistance(MapPosX(uint32_t(flag)) - slave->GetX(), MapPosY(uint32_t(flag)) - slave->GetY());
        // Compared with the best so far, two slaves fewer win at any distance and two more lose at
        // any distance. In between a slave is worth 50 cells: against 2 slaves at distance 60, a
        // farm with 3 slaves at distance 5 scores 5 + 50 = 55 and wins, but at distance 10 it
        // scores 60 and loses.
        if (slaves < bestSlaves - 1 ||
            (slaves <= bestSlaves + 1 && distance + SLAVE_DISTANCE * (slaves - bestSlaves) < bestDistance))
        {
            best = b->GetId();
            bestSlaves = slaves;
            bestDistance = distance;
        }
    }
    return best;
}

void CDarkTribe::AssignToFarm(int slaveId, int farmId)
{
    CBuilding* building = GetBuilding(farmId);
    auto* farm = building ? dynamic_cast<CDarkMushroomFarmRole*>(building->GetRole()) : nullptr;
    CSettler* slave = SettlerWorld::LookUpSettler(slaveId);
    if (!farm || !slave)
        return;
    // Goes through the farm's role, whose helper count FindFarmForSlave reads, and not through
    // AttachToBuilding as CreateFarmWorker does for a farmer.
    farm->AttachHelper(*building, slaveId);
    slave->PostEvent(CEntityEvent(1, 0, farmId, 0, 0));
}

void CDarkTribe::ReleaseHelper(int buildingId, int settlerId)
{
    CBuilding* building = GetBuilding(buildingId);
    // Only a listed helper counts: a second release changes nothing.
    if (!building || !building->GetInhabitants().Contains(settlerId))
        return;
    if (auto* farm = dynamic_cast<CDarkMushroomFarmRole*>(building->GetRole()))
        farm->DetachHelper(*building, settlerId);
    else
        building->RemoveInhabitant(settlerId);
}

void CDarkTribe::AssignSlavedSettler(int settlerId)
{
    const CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    if (!settler || settler->GetType() != SETTLER_SLAVED_SETTLER)
        return;
    // Farm id 0 means that no farm qualifies; SendToDarkTemple then falls back in turn to the
    // default job list.
    if (const int farm = FindFarmForSlave(settlerId))
        AssignToFarm(settlerId, farm);
    else
        SendToDarkTemple(settlerId, 0);
}

void CDarkTribe::SpreadDarkLand(int x, int y, bool spread)
{
    if (!g_WorldManager.HasLayers())
        return;
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int n = spread ? 7 : 1;
    for (int i = 0; i < n; ++i)
    {
        // The draw stands before the map and ground tests, so a spread takes five draws whatever
        // the cells are like. Behind them, the number of draws would depend on the land and shift
        // the results that follow.
        if (i != 0 && i != 6 && GameRandomDraw() < 16384)
            continue;
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(cx, cy))
            continue;
        const int cell = g_WorldManager.GetCellIndex(cx, cy);
        if (IsDark(cell) || !CanDarken(g_WorldManager.GetGroundType(cell)))
            continue;
        SetDarkLandCell(cx, cy, true, 0);
        // Filling after each cell can darken a later cell of this same loop, which the test above
        // then skips.
        FillEnclosedNeighbours(cx, cy, true, 0);
    }
}

void CDarkTribe::MakeLandGreen(int x, int y, int player)
{
    if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y))
        return;
    SetDarkLandCell(x, y, false, player);
    // Runs even when the cell was green before, whereas SpreadDarkLand passes over a cell that is
    // already dark without looking at its neighbours.
    FillEnclosedNeighbours(x, y, false, player);
}

// Expects coordinates on the map. A cell already in the state ends the call, so its object is not
// converted again and no event is repeated.
void CDarkTribe::SetDarkLandCell(int x, int y, bool dark, int player)
{
    const int cell = g_WorldManager.GetCellIndex(x, y);
    if (IsDark(cell) == dark)
        return;
    // The bit has to change first: the walk in CirclesBlockedArea ends on this very cell and gives
    // up on any cell that is not in the state.
    SetDarkBit(x, y, dark);
    if (const int objectId = g_WorldManager.GetStaticObjectId(cell))
        ConvertObjectAt(objectId, x, y, dark);
    else if (CirclesBlockedArea(x, y, dark))
        ActOnEnclosedArea(x, y, dark, player);
    Service<IGameSession>().OnAIEvent(AI_LAND_CHANGED, x, y, dark ? 1 : 0);
}

void CDarkTribe::ActOnEnclosedArea(int x, int y, bool dark, int player)
{
    // CirclesBlockedArea has already found a ring mark here. If it was not DECO_RING it was
    // BUILDING, which the mask admits for green land alone. Player 0, as SpreadDarkLand passes it,
    // destroys nothing.
    if (!g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::DECO_RING))
    {
        // The ring closes around a building: green land takes a Dark Tribe
        // building that a gardener of another people encircled.
        if (!dark && player > 0)
            GetBuildingMgr().DestroyBuildingAt(x, y, player);
        return;
    }
    // The ring closes around a decoration's blocked cells: the decoration
    // follows.
    int ox = 0;
    int oy = 0;
    const int objectId = DecoObjMgr::Get().FindObjectInRadius(x, y, DECORATION_REACH, ox, oy);
    // The state is compared at the decoration's own position, not at the ring cell, which has just
    // changed.
    if (objectId != 0 && IsDark(g_WorldManager.GetCellIndex(ox, oy)) != dark)
        ConvertObjectAt(objectId, ox, oy, dark);
}

void CDarkTribe::SetDarkBit(int x, int y, bool dark)
{
    const int cell = g_WorldManager.GetCellIndex(x, y);
    if (dark)
        g_WorldManager.SetFlag(cell, CellFlag::DARK_LAND);
    else
        g_WorldManager.ClearFlag(cell, CellFlag::DARK_LAND);
    if (g_pLumenforge)
        g_pLumenforge->SetDarkLand(x, y, dark);
}

// Follows the edge of the blocked cells: a blocked cell turns the direction one on, a free cell is
// entered and turns it one back, which keeps the blocked area on the same side.
bool CDarkTribe::CirclesBlockedArea(int x, int y, bool dark) const
{
    const uint8_t mask = dark ? CellFlag::DECO_RING : CellFlag::DECO_RING | CellFlag::BUILDING;
    if (!(g_WorldManager.GetFlags(g_WorldManager.GetCellIndex(x, y)) & mask))
        return false;
    int blocked = 0;
    int last = -1;
    for (int d = 0; d < DIRECTION_COUNT; ++d)
    {
        const int nx = x + g_acDirDx[d];
        const int ny = y + g_acDirDy[d];
        if (!g_WorldManager.IsInside(nx, ny))
            continue;
        const int neighbour = g_WorldManager.GetCellIndex(nx, ny);
        if (!g_WorldManager.HasFlag(neighbour, CellFlag::BLOCKED))
            continue;
        ++blocked;
        // Blocked water counts towards blocked but cannot start the walk; with nothing else
        // blocked beside the cell, last stays -1 and the answer is false.
        if (g_WorldManager.GetGroundType(neighbour) > GroundType::LAST_WATER)
            last = d;
    }
    if (last < 0 || blocked >= DIRECTION_COUNT)
        return false;
    int direction = (last + 1) % DIRECTION_COUNT;
    int px = x;
    int py = y;
    int turns = 1;
    for (int step = 0; step < CONTOUR_STEPS; ++step)
    {
        const int cx = px + g_acDirDx[direction];
        const int cy = py + g_acDirDy[direction];
        // The walk never leaves the map.
        if (!g_WorldManager.IsInside(cx, cy))
            return false;
        const int cell = g_WorldManager.GetCellIndex(cx, cy);
        const uint8_t flags = g_WorldManager.GetFlags(cell);
        if (flags & CellFlag::BLOCKED)
        {
            // Blocked cells need the mark as well, so an area that runs into unmarked obstacles
            // does not count as encircled.
            if (!(flags & mask))
                return false;
            ++turns;
            direction = (direction + 1) % DIRECTION_COUNT;
            continue;
        }
        if (IsDark(cell) != dark || !(flags & mask))
            return false;
        --turns;
        px = cx;
        py = cy;
        direction = (direction + DIRECTION_COUNT - 1) % DIRECTION_COUNT;
        // The first return to the start decides. turns begins at 1, rises at each blocked cell and
        // falls at each step, so the loop needs at least two more steps than blocked cells met:
        // six steps and none blocked give 1 - 6 = -5 and true, three of each give 1 and false.
        if (px == x && py == y)
            return turns < 0;
    }
    return false;
}

void CDarkTribe::ConvertObjectAt(int objectId, int x, int y, bool dark)
{
    const IEntity* object = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(objectId) : nullptr;
    if (!object || object->GetKind() != EntityKind::DECORATION || object->GetType() == DecoType::SHADOW_HERB)
        return;
    const int health = object->GetHealth();
    const int type = object->GetType();
    const int converted = dark ? GetDarkObjectType(type) : GetNormalObjectType(type);
    DecoObjMgr& decorations = DecoObjMgr::Get();
    decorations.RemoveObjectAt(x, y);
    // Tested after the removal, so that the old object is no longer in the way. The new one takes
    // over its health.
    if (converted > 0 && decorations.CanPlaceObject(x, y, converted, false, 0))
        decorations.AddObject(x, y, converted, health, true);
    else if (CEffects* effects = CEffects::GetEffects())
        effects->CreateSimpleEffect(EFFECT_ANIM_SMOKE, SOUND_ANIMAL_BURN, x, y, 0, 0, false);
    // Called from ActOnEnclosedArea, the decoration's cell still has the old state and takes the
    // new one here.
    if (IsDark(g_WorldManager.GetCellIndex(x, y)) != dark)
        SetDarkBit(x, y, dark);
}

void CDarkTribe::FillEnclosedNeighbours(int x, int y, bool dark, int player)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = 1; i <= 6; ++i)
    {
        const int nx = x + spiral[i].m_cDx;
        const int ny = y + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(nx, ny) || IsDark(g_WorldManager.GetCellIndex(nx, ny)) == dark)
            continue;
        bool enclosed = true;
        for (int k = 1; k <= 6 && enclosed; ++k)
        {
            const int ox = nx + spiral[k].m_cDx;
            const int oy = ny + spiral[k].m_cDy;
            // Places off the map count as being of the state, so the map's edge does not hold a
            // cell open: one with four neighbours on the map needs just those four.
            enclosed = !g_WorldManager.IsInside(ox, oy) || IsDark(g_WorldManager.GetCellIndex(ox, oy)) == dark;
        }
        if (enclosed)
            SetDarkLandCell(nx, ny, dark, player);
    }
}
