/*
 * Files entities into per-block linked lists and keeps the block influence counters in step. The
 * table of filed positions decides whether an entity is in the grid and which cell it must leave,
 * because the entity may already have moved. Insertion and removal are mirror images: each changes
 * the filed position, the influence, the list count and the neighbours' links. The grid must be
 * reset before use; while it is inactive, filing calls do nothing.
 */
#include "WorldCore/EntityGrid.h"

#include <array>

#include "WorldCore/BlockInfluence.h"
#include "WorldCore/Entity.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"

SEntityGridCell g_aEntityGrid[BLOCK_ROWS][BLOCK_COLUMNS];

namespace
{
constexpr uint8_t FILED_KINDS = 0x9F;  // every kind but decorations

// Indexed by entity id; -1 marks an id that is not filed.
std::array<int32_t, ENTITY_TABLE_SIZE> s_aiFiledPosition;
std::array<int32_t, SETTLER_TYPE_COUNT> s_aiSettlerStrength;
std::array<int32_t, VEHICLE_TYPE_COUNT> s_aiVehicleStrength;
bool s_bActive = false;

// Types not named here keep strength 0 and so never touch the influence counters. The levels of a
// soldier count 2, 3 and 4.
void FillStrengthTables()
{
    s_aiSettlerStrength.fill(0);
    s_aiVehicleStrength.fill(0);
    // A soldier's three levels are consecutive types.
    for (int first : {SETTLER_SWORDSMAN_01, SETTLER_BOWMAN_01, SETTLER_MEDIC_01, SETTLER_AXEWARRIOR_01,
                      SETTLER_BLOWGUNWARRIOR_01})
        for (int level = 0; level < 3; ++level)
            s_aiSettlerStrength[size_t(first + level)] = 2 + level;
    s_aiSettlerStrength[SETTLER_SQUADLEADER] = 7;
    for (int type : {SETTLER_PRIEST, SETTLER_SABOTEUR, SETTLER_PIONEER, SETTLER_THIEF, SETTLER_GEOLOGIST,
                     SETTLER_GARDENER, SETTLER_DARKGARDENER, SETTLER_SHAMAN, SETTLER_DONKEY, SETTLER_DOOR_GUARD})
        s_aiSettlerStrength[size_t(type)] = 1;
    for (int type = VEHICLE_WARSHIP; type <= VEHICLE_CART; ++type)
        s_aiVehicleStrength[size_t(type)] = 1;
}

// Expects a kind that passed IsFiledKind; anything not named, in practice a pile, falls through to
// the pile list.
int ListOfKind(uint8_t kind)
{
    switch (kind)
    {
    case EntityKind::SETTLER:
        return GridList::SETTLERS;
    case EntityKind::VEHICLE:
    case EntityKind::SHIP:
        return GridList::VEHICLES;
    case EntityKind::BUILDING:
        return GridList::BUILDINGS;
    case EntityKind::ANIMAL:
        return GridList::ANIMALS;
    default:
        return GridList::PILES;
    }
}

bool IsFiledKind(const IEntity* entity)
{
    return (entity->GetKind() & FILED_KINDS) != 0;
}

// Whether the position lies on the largest map the grid covers.
bool IsGridPosition(int32_t position)
{
    const uint32_t p = uint32_t(position);
    return position >= 0 && MapPosX(p) < MAX_MAP_WIDTH && MapPosY(p) < MAX_MAP_WIDTH;
}

SEntityGridCell& CellOf(int32_t position)
{
    const uint32_t p = uint32_t(position);
    // Block rows are shifted down by one, so map row 0 to 15 lies in grid row 1 and a neighbour
    // query may ask for block row -1.
    return g_aEntityGrid[MapPosBlockY(p) + 1][MapPosBlockX(p)];
}

int MilitaryStrength(const IEntity* entity)
{
    // The category bits come first: a settler or vehicle without them counts 0 even if its type
    // has a strength.
    if ((entity->GetStateFlags() & EntityFlag::CATEGORY_MASK) == 0)
        return 0;
    const int type = entity->GetType();
    if (entity->GetKind() == EntityKind::SETTLER)
        return GetSettlerStrength(type);
    if (entity->GetKind() == EntityKind::VEHICLE || entity->GetKind() == EntityKind::SHIP)
        return GetVehicleStrength(type);
    return 0;
}

// Strength and player are read anew on each call. Type, category flags or player must therefore
// not change while the entity is filed, or the removal subtracts something other than what was
// added; take the entity out first and file it again afterwards.
void AddInfluence(const IEntity* entity, int32_t position, int sign)
{
    const int strength = MilitaryStrength(entity);
    if (strength == 0)
        return;
    const uint32_t p = uint32_t(position);
    UpdateBlockInfluence(MapPosBlockX(p), MapPosBlockY(p), entity->GetPlayer(), sign * strength);
}

IEntity* EntityOf(uint16_t id)
{
    return g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}
}  // namespace

void ResetEntityGrid()
{
    // Turns the influence counters off first if an earlier game left the grid active.
    ShutdownEntityGrid();
    for (auto& row : g_aEntityGrid)
        for (SEntityGridCell& cell : row)
            cell = SEntityGridCell{};
    s_aiFiledPosition.fill(-1);
    FillStrengthTables();
    ResetBlockInfluence();
    // Set last, once the tables hold usable values.
    s_bActive = true;
}

void ShutdownEntityGrid()
{
    if (!s_bActive)
        return;
    DisableBlockInfluence();
    s_bActive = false;
}

bool IsEntityGridActive()
{
    return s_bActive;
}

int GetSettlerStrength(int settlerType)
{
    return settlerType >= 0 && settlerType < SETTLER_TYPE_COUNT ? s_aiSettlerStrength[size_t(settlerType)] : 0;
}

int GetVehicleStrength(int vehicleType)
{
    return vehicleType >= 0 && vehicleType < VEHICLE_TYPE_COUNT ? s_aiVehicleStrength[size_t(vehicleType)] : 0;
}

int32_t GetEntityGridPosition(int id)
{
    // The active test also covers the time before the first reset, when the table is still
    // zero-filled and would report position 0 instead of -1.
    return id >= 0 && id < ENTITY_TABLE_SIZE && s_bActive ? s_aiFiledPosition[size_t(id)] : -1;
}

void InsertEntityIntoGrid(IEntity* entity, int32_t position)
{
    if (!s_bActive || !IsFiledKind(entity))
        return;
    const uint16_t id = entity->GetId();
    // An entity can be in one list only, so an old entry is taken out first. If the new position
    // is then off the map, the entity ends up unfiled.
    if (s_aiFiledPosition[id] != -1)
        RemoveEntityFromGrid(entity);
    // Positions off the largest map cannot be filed.
    if (!IsGridPosition(position))
        return;
    s_aiFiledPosition[id] = position;
    AddInfluence(entity, position, +1);

    SEntityGridCell& cell = CellOf(position);
    const int list = ListOfKind(entity->GetKind());
    const uint16_t oldHead = cell.m_awHead[list];
    // The newcomer becomes the head. Filing 9 before a list 7, 3 gives 9 the links (0, 7) and 7
    // the links (9, 3); a previous link of 0 marks the head.
    entity->SetGridLink(0, oldHead);
    if (IEntity* head = oldHead ? EntityOf(oldHead) : nullptr)
        head->SetGridLink(id, head->GetGridNext());
    cell.m_awHead[list] = id;
    ++cell.m_awCount[list];
}

void RemoveEntityFromGrid(IEntity* entity)
{
    if (!s_bActive || !IsFiledKind(entity))
        return;
    const uint16_t id = entity->GetId();
    // The cell comes from the filed position, not from the entity's present one, which may lie in
    // another block.
    const int32_t position = s_aiFiledPosition[id];
    if (position == -1)
        return;
    s_aiFiledPosition[id] = -1;
    AddInfluence(entity, position, -1);

    SEntityGridCell& cell = CellOf(position);
    const int list = ListOfKind(entity->GetKind());
    --cell.m_awCount[list];
    const uint16_t prev = entity->GetGridPrev();
    const uint16_t next = entity->GetGridNext();
    // Closes the gap from both sides. Taking 7 out of 9, 7, 3 gives 9 the next link 3 and 3 the
    // previous link 9; without a predecessor the cell's head moves on to the next id.
    if (IEntity* before = prev ? EntityOf(prev) : nullptr)
        before->SetGridLink(before->GetGridPrev(), next);
    else
        cell.m_awHead[list] = next;
    if (IEntity* after = next ? EntityOf(next) : nullptr)
        after->SetGridLink(prev, after->GetGridNext());
    // A previous link of 0 would mean the head of a list, so an unfiled entity carries the
    // separate marker.
    entity->SetGridLink(GRID_NOT_LINKED, 0);
}

void UpdateEntityGridPos(IEntity* entity)
{
    if (!s_bActive)
        return;
    if (s_aiFiledPosition[entity->GetId()] != -1)
        RemoveEntityFromGrid(entity);
    InsertEntityIntoGrid(entity, entity->GetPosition());
}

void RemoveEntityFromGridIfLinked(IEntity* entity)
{
    if (entity->IsGridLinked())
        RemoveEntityFromGrid(entity);
}

void UpdateVehicleGridPos(IEntity* vehicle)
{
    if (!s_bActive)
        return;
    const uint16_t id = vehicle->GetId();
    const int32_t filed = s_aiFiledPosition[id];
    if (filed == -1)
        return;
    const int32_t position = vehicle->GetPosition();
    const uint32_t a = uint32_t(filed);
    const uint32_t b = uint32_t(position);
    // Within one block neither list nor influence changes, so storing the new position is enough.
    // Moving from x 17 to 30 stays in column 1; moving from 31 to 32 enters column 2 and needs
    // refiling.
    if (IsGridPosition(position) && MapPosBlockX(a) == MapPosBlockX(b) && MapPosBlockY(a) == MapPosBlockY(b))
    {
        s_aiFiledPosition[id] = position;
        return;
    }
    // If the new position is off the map, the vehicle stays unfiled, and later calls here return
    // early until it is filed again by another route.
    RemoveEntityFromGrid(vehicle);
    UpdateEntityGridPos(vehicle);
}
