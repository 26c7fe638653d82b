/*
 * Writes and reads the chunk that lets a saved game go on from the state it was saved in: clock,
 * random state, walkers, fighting units, waiting commands, script and tiling. Save lays the parts
 * down behind tags in a fixed order; Load reads them in that order, the later additions behind
 * version tests. Load needs the world's entities in place, because it looks the stored ids up in
 * the map-object manager. The Ahead readers pick single parts out of the raw chunk and need no
 * entities. Values out of range or order are refused, and the clock part reaches m_Clock only once
 * the end tag was read.
 */
#include "logic/GameChunkContinuation.h"

#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/MapFile.h"
#include "Pathing/Tiling.h"
#include "BaseLib/ServiceSlot.h"
#include "logic/ComputerPlayerCommands.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/ILogicCommandPort.h"
#include "logic/IGameScripts.h"
#include "Pathing/WalkingBase.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/NullBuildingRole.h"
#include "Units/Settler/NullSettlerRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SoldierRole.h"
#include "Units/Settler/ThiefRole.h"
#include "Units/Settler/WarriorBehavior.h"
#include "Units/Vehicle/Vehicle.h"
#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/Catapult.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/MovingEntity.h"
#include "WorldCore/WorldManager.h"
#include "logic/Logic.h"
#include "logic/StatisticArchive.h"

#include <algorithm>

namespace
{
// Both ends fit in 16 bits, which the casts of read ids to uint16_t rely on. Id 0 lies outside, so
// the loaders can start their ascending check from previous = 0.
constexpr int FIRST_ID = 1;
constexpr int LAST_ID = 65534;

// Null at any step (no entity, not a moving one, no walker, a walker that is no CWalkingBase)
// gives null, so Save can use the result as a filter and Load as a check.
CWalkingBase* WalkerOf(IEntity* entity)
{
    IMovingEntity* moving = entity ? entity->AsMovingEntity() : nullptr;
    CWalking* walker = moving ? moving->GetWalker() : nullptr;
    return walker ? walker->AsWalkingBase() : nullptr;
}

// The entity of the id as the saved game keeps it: a killed one, which
// the world's chunks leave out (a unit also once its killed flag is set),
// is none.
IEntity* StoredEntity(int id)
{
    IEntity* entity = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    // IsKilled rules out entities of every kind, the state flag only those that are no buildings:
    // a building with the flag set but IsKilled false is still returned.
    if (entity == nullptr || entity->IsKilled() ||
        (entity->GetKind() != EntityKind::BUILDING && entity->HasStateFlags(EntityFlag::KILLED)))
        return nullptr;
    return entity;
}

// Throws in every build. Some callers pass a call that does the work itself, such as SetState, so
// this cannot be turned into an assert that a release build drops.
void Expect(bool condition)
{
    if (!condition)
        throw CKZInvalidMapException();
}

CSoldierRole* SoldierRoleOf(IEntity* entity)
{
    // dynamic_cast passes null through, so a null entity, an entity that is no settler and a
    // settler with another role all end in null.
    auto* settler = dynamic_cast<CSettler*>(entity);
    return settler ? dynamic_cast<CSoldierRole*>(settler->GetRole()) : nullptr;
}

// The war ships: the war machines' fighting state is kept with the other
// land vehicles'.
CWarriorBehavior* VehicleWarriorOf(IEntity* entity)
{
    auto* vehicle = entity && entity->GetKind() == EntityKind::SHIP ? dynamic_cast<CVehicle*>(entity) : nullptr;
    // A cast sideways from CVehicle to CWarriorBehavior: it succeeds only for a ship whose class
    // derives from both.
    return vehicle ? dynamic_cast<CWarriorBehavior*>(vehicle) : nullptr;
}

CCatapult* CatapultOf(IEntity* entity)
{
    return entity && entity->GetKind() == EntityKind::VEHICLE ? dynamic_cast<CCatapult*>(entity) : nullptr;
}

CCart* CartOf(IEntity* entity)
{
    return entity && entity->GetKind() == EntityKind::VEHICLE ? dynamic_cast<CCart*>(entity) : nullptr;
}

// A foundation cart's orders are its three goods.
constexpr uint32_t MAX_CART_ORDERS = 255;

CThiefRole* ThiefRoleOf(IEntity* entity)
{
    auto* settler = dynamic_cast<CSettler*>(entity);
    return settler ? dynamic_cast<CThiefRole*>(settler->GetRole()) : nullptr;
}
// A warrior behaviour's state, as soldiers, war ships and war machines keep
// it in this chunk.
void WriteWarriorState(IKZChunk& chunk, const SWarriorState& state)
{
    // Seven ints in the order ReadWarriorState takes them. There is no tag between them, so a
    // field added on one side alone shifts every value behind it.
    chunk.WriteInt(state.m_byDescriptor);
    chunk.WriteInt(state.m_byMode);
    chunk.WriteInt(state.m_byStateBits);
    chunk.WriteInt(state.m_wTarget);
    chunk.WriteInt(uint32_t(state.m_iWalkTarget));
    chunk.WriteInt(state.m_uCommand);
    chunk.WriteInt(state.m_uNextSearch);
}

// Descriptor, mode, state bits and target are held to their ranges before they are narrowed, so
// 256 state bits are refused instead of being cut to 0 by the cast. The other three fields take
// any 32-bit value; whether the whole state suits the unit is left to SetState or SetContinuation.
SWarriorState ReadWarriorState(IKZChunk& chunk)
{
    SWarriorState state;
    state.m_byDescriptor = uint8_t(chunk.ReadIntInRange(0, CWarriorBehavior::DESCRIPTOR_COUNT - 1));
    state.m_byMode = uint8_t(chunk.ReadIntInRange(0, CWarriorBehavior::DONE));
    state.m_byStateBits = uint8_t(chunk.ReadIntInRange(0, 3));
    state.m_wTarget = uint16_t(chunk.ReadIntInRange(0, LAST_ID));
    state.m_iWalkTarget = int32_t(chunk.ReadInt());
    state.m_uCommand = chunk.ReadInt();
    state.m_uNextSearch = chunk.ReadInt();
    return state;
}

}  // namespace

// The ids are collected first because their count goes in front of the entries. Walking upwards
// from FIRST_ID gives the rising order without repeats that LoadWarriors insists on. The second
// loop uses the roles without a test, as nothing between the two loops changes the world.
void CGameChunkContinuation::SaveWarriors(IKZChunk& chunk)
{
    std::vector<int> soldiers;
    for (int id = FIRST_ID; g_pMapObjectMgr && id <= LAST_ID; ++id)
        if (SoldierRoleOf(StoredEntity(id)))
            soldiers.push_back(id);
    chunk.WriteInt(uint32_t(soldiers.size()));
    for (const int id : soldiers)
    {
        const SSoldierContinuation state = SoldierRoleOf(g_pMapObjectMgr->GetEntity(id))->GetContinuation();
        chunk.WriteInt(uint32_t(id));
        WriteWarriorState(chunk, state.m_Behavior);
        // Moves -1..2 up to 0..3, the range LoadWarriors accepts before it takes the 1 off again:
        // -1 is written as 0 and 2 as 3.
        chunk.WriteInt(uint32_t(state.m_cOverrideList + 1));
        chunk.WriteInt(uint32_t(state.m_iAnchor));
    }
}

// The layout of SaveWarriors without the soldier's two extra ints: the count, then for each ship
// its id and the seven ints of its state.
void CGameChunkContinuation::SaveVehicleWarriors(IKZChunk& chunk)
{
    std::vector<int> vehicles;
    for (int id = FIRST_ID; g_pMapObjectMgr && id <= LAST_ID; ++id)
        if (VehicleWarriorOf(g_pMapObjectMgr->GetEntity(id)))
            vehicles.push_back(id);
    chunk.WriteInt(uint32_t(vehicles.size()));
    for (const int id : vehicles)
    {
        const SWarriorState state = VehicleWarriorOf(g_pMapObjectMgr->GetEntity(id))->GetState();
        chunk.WriteInt(uint32_t(id));
        WriteWarriorState(chunk, state);
    }
}

void CGameChunkContinuation::LoadVehicleWarriors(IKZChunk& chunk)
{
    const uint32_t count = chunk.ReadIntInRange(0, LAST_ID);
    std::vector<std::pair<int, SWarriorState>> states;
    int previous = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int id = int(chunk.ReadIntInRange(FIRST_ID, LAST_ID));
        // Strictly rising ids rule out doubled entries: 5, 9, 9 fails at the second 9. The id must
        // also name a ship with a warrior behaviour in the loaded world, so the loop that applies
        // the states can dereference without a test.
        Expect(id > previous && VehicleWarriorOf(g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr) != nullptr);
        previous = id;
        const SWarriorState state = ReadWarriorState(chunk);
        states.emplace_back(id, state);
    }
    // Begins only when the whole list has been read; a state that SetState refuses still throws.
    for (const auto& [id, state] : states)
        Expect(VehicleWarriorOf(g_pMapObjectMgr->GetEntity(id))->SetState(state));
}

void CGameChunkContinuation::SaveWaitingCommands(IKZChunk& chunk)
{
    const std::vector<ILogicCommandPort::SWaitingCommand> waiting = Service<ILogicCommandPort>().GetWaitingCommands();
    // Capped in the same way as the loop below, so that the count and the entries agree even when
    // more commands wait. LoadWaitingCommands refuses a larger count.
    chunk.WriteInt(uint32_t(std::min<size_t>(waiting.size(), MAX_WAITING_COMMANDS)));
    for (size_t i = 0; i < waiting.size() && i < MAX_WAITING_COMMANDS; ++i)
    {
        const CSgn_Logic& command = waiting[i].m_Command;
        chunk.WriteInt(command.m_uTimeStamp);
        chunk.WriteInt(command.m_uType);
        chunk.WriteInt(uint32_t(command.m_iParam1));
        chunk.WriteInt(uint32_t(command.m_iParam2));
        chunk.WriteInt(command.m_byPlayer);
        // An id takes two bytes, hence the division; the loader holds its count to the same bound.
        const size_t ids = std::min<size_t>(waiting[i].m_Ids.size(), CSgn_Logic::MAX_ID_BYTES / 2);
        chunk.WriteInt(uint32_t(ids));
        for (size_t id = 0; id < ids; ++id)
            chunk.WriteInt(waiting[i].m_Ids[id]);
    }
}

// Returns the commands instead of handing them on, so that Load can hold them back until the end
// tag has been read. The count is checked before the vector is sized, which keeps a damaged number
// from asking for a huge allocation.
std::vector<ILogicCommandPort::SWaitingCommand> CGameChunkContinuation::LoadWaitingCommands(IKZChunk& chunk)
{
    const uint32_t count = chunk.ReadIntInRange(0, MAX_WAITING_COMMANDS);
    std::vector<ILogicCommandPort::SWaitingCommand> waiting(count);
    for (ILogicCommandPort::SWaitingCommand& entry : waiting)
    {
        const uint32_t tick = chunk.ReadInt();
        const uint32_t type = chunk.ReadInt();
        const int32_t first = int32_t(chunk.ReadInt());
        const int32_t second = int32_t(chunk.ReadInt());
        const uint8_t player = uint8_t(chunk.ReadIntInRange(1, 8));
        entry.m_Command = CSgn_Logic(type, first, second, player);
        // The constructor is not given the tick, so the saved time stamp has to be put in
        // afterwards.
        entry.m_Command.m_uTimeStamp = tick;
        entry.m_Ids.resize(chunk.ReadIntInRange(0, CSgn_Logic::MAX_ID_BYTES / 2));
        for (uint16_t& id : entry.m_Ids)
            id = uint16_t(chunk.ReadIntInRange(0, 0xFFFF));
    }
    return waiting;
}

void CGameChunkContinuation::SaveThieves(IKZChunk& chunk)
{
    std::vector<int> thieves;
    for (int id = FIRST_ID; g_pMapObjectMgr && id <= LAST_ID; ++id)
        if (ThiefRoleOf(StoredEntity(id)))
            thieves.push_back(id);
    chunk.WriteInt(uint32_t(thieves.size()));
    for (const int id : thieves)
    {
        chunk.WriteInt(uint32_t(id));
        chunk.WriteInt(ThiefRoleOf(g_pMapObjectMgr->GetEntity(id))->GetNextDisguiseCheck());
    }
}

// Works in two passes like LoadWarriors: ids and ticks are read and checked into a list, then set.
// Any 32-bit value passes as a tick.
void CGameChunkContinuation::LoadThieves(IKZChunk& chunk)
{
    const uint32_t count = chunk.ReadIntInRange(0, LAST_ID);
    std::vector<std::pair<int, uint32_t>> checks;
    int previous = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int id = int(chunk.ReadIntInRange(FIRST_ID, LAST_ID));
        Expect(id > previous && ThiefRoleOf(g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr) != nullptr);
        previous = id;
        checks.emplace_back(id, chunk.ReadInt());
    }
    for (const auto& [id, tick] : checks)
        ThiefRoleOf(g_pMapObjectMgr->GetEntity(id))->SetNextDisguiseCheck(tick);
}

// The world's settlers must exist by now, since each id has to name a settler with a soldier role.
// All entries are read before the first is applied, so damage found while reading this part leaves
// every soldier as it was.
void CGameChunkContinuation::LoadWarriors(IKZChunk& chunk)
{
    const uint32_t count = chunk.ReadIntInRange(0, LAST_ID);
    std::vector<std::pair<int, SSoldierContinuation>> states;
    int previous = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int id = int(chunk.ReadIntInRange(FIRST_ID, LAST_ID));
        Expect(id > previous && SoldierRoleOf(g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr) != nullptr);
        previous = id;
        SSoldierContinuation state;
        state.m_Behavior = ReadWarriorState(chunk);
        state.m_cOverrideList = int8_t(int(chunk.ReadIntInRange(0, 3)) - 1);
        state.m_iAnchor = int32_t(chunk.ReadInt());
        states.emplace_back(id, state);
    }
    for (const auto& [id, state] : states)
    {
        IEntity* entity = g_pMapObjectMgr->GetEntity(id);
        // The static_cast needs no test of its own: the first loop found a soldier role for this
        // id, which SoldierRoleOf gives only for a CSettler. SetContinuation may still refuse the
        // state, and that throws.
        Expect(SoldierRoleOf(entity)->SetContinuation(*static_cast<CSettler*>(entity), state));
    }
}

void CGameChunkContinuation::SaveVehicles(IKZChunk& chunk)
{
    // One walk over the ids fills both lists, each in rising order. A cart without orders is left
    // out, as it has no ticks to keep.
    std::vector<int> catapults, carts;
    for (int id = FIRST_ID; g_pMapObjectMgr && id <= LAST_ID; ++id)
    {
        IEntity* entity = g_pMapObjectMgr->GetEntity(id);
        if (CatapultOf(entity))
            catapults.push_back(id);
        else if (CCart* cart = CartOf(entity); cart && !cart->GetOrders().empty())
            carts.push_back(id);
    }
    chunk.WriteInt(uint32_t(catapults.size()));
    for (const int id : catapults)
    {
        const SWarriorState state = CatapultOf(g_pMapObjectMgr->GetEntity(id))->GetState();
        chunk.WriteInt(uint32_t(id));
        WriteWarriorState(chunk, state);
    }
    chunk.WriteInt(uint32_t(carts.size()));
    for (const int id : carts)
    {
        const std::vector<uint32_t> ticks = CartOf(g_pMapObjectMgr->GetEntity(id))->GetLastOrderTicks();
        chunk.WriteInt(uint32_t(id));
        chunk.WriteInt(uint32_t(ticks.size()));
        for (const uint32_t tick : ticks)
            chunk.WriteInt(tick);
    }
}

void CGameChunkContinuation::LoadVehicles(IKZChunk& chunk)
{
    // Everything is read and checked before any vehicle changes.
    std::vector<std::pair<int, SWarriorState>> states;
    const uint32_t catapults = chunk.ReadIntInRange(0, LAST_ID);
    int previous = 0;
    for (uint32_t i = 0; i < catapults; ++i)
    {
        const int id = int(chunk.ReadIntInRange(FIRST_ID, LAST_ID));
        Expect(id > previous && CatapultOf(g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr) != nullptr);
        previous = id;
        const SWarriorState state = ReadWarriorState(chunk);
        states.emplace_back(id, state);
    }
    std::vector<std::pair<int, std::vector<uint32_t>>> orders;
    const uint32_t carts = chunk.ReadIntInRange(0, LAST_ID);
    previous = 0;
    for (uint32_t i = 0; i < carts; ++i)
    {
        const int id = int(chunk.ReadIntInRange(FIRST_ID, LAST_ID));
        const CCart* cart = CartOf(g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr);
        Expect(id > previous && cart != nullptr);
        previous = id;
        // The bound applies before the vector is sized, so a damaged count can ask for 255 ticks
        // at most.
        std::vector<uint32_t> ticks(chunk.ReadIntInRange(0, MAX_CART_ORDERS));
        // The orders themselves are not in this part, only their ticks, so the cart must already
        // have its orders from the world's load. An entry of two ticks for a cart with three
        // orders is refused.
        Expect(ticks.size() == cart->GetOrders().size());
        for (uint32_t& tick : ticks)
            tick = chunk.ReadInt();
        orders.emplace_back(id, std::move(ticks));
    }
    for (const auto& [id, state] : states)
        Expect(CatapultOf(g_pMapObjectMgr->GetEntity(id))->SetState(state));
    // Reached only when every catapult has accepted its state, as a refusal above throws.
    for (const auto& [id, ticks] : orders)
        CartOf(g_pMapObjectMgr->GetEntity(id))->SetLastOrderTicks(ticks);
}

// Lists, in id order, the settlers and buildings whose role object is a null role, with the type
// or kind that role reports. Entities of other classes are passed over, and without a map-object
// manager the list is empty. Save writes this list and Load reads it back into m_StandInRoles.
std::vector<CGameChunkContinuation::SStandInRole> CGameChunkContinuation::FindStandInRoles()
{
    std::vector<SStandInRole> roles;
    if (!g_pMapObjectMgr)
        return roles;
    for (int id = FIRST_ID; id <= LAST_ID; ++id)
    {
        IEntity* entity = StoredEntity(id);
        if (!entity)
            continue;
        if (auto* settler = dynamic_cast<CSettler*>(entity))
        {
            if (auto* role = dynamic_cast<CNullSettlerRole*>(settler->GetRole()))
                roles.push_back({uint16_t(id), EntityKind::SETTLER, uint8_t(role->GetRoleType())});
        }
        else if (auto* building = dynamic_cast<CBuilding*>(entity))
        {
            if (auto* role = dynamic_cast<CNullBuildingRole*>(building->GetRole()))
                roles.push_back({uint16_t(id), EntityKind::BUILDING, uint8_t(role->GetRoleKind())});
        }
    }
    return roles;
}

void CGameChunkContinuation::ReadTilingAhead(KZ::CMapFile& file)
{
    // Comes before any return or throw, so that a file without the chunk, or with one older than
    // version 3, does not leave the pending state of an earlier load behind.
    g_Tiling.DropPendingState();
    uint32_t length = 0;
    const uint8_t* data = file.LoadChunk(CHUNK_ID, 0, nullptr, &length);
    if (!data)
        return;
    // Version 3 and later end in the tag, the tiling's bytes with their
    // length before and after, and the end tag.
    const auto word = [&](size_t at) {
        // Joins four bytes, lowest first, whatever the machine's byte order or the alignment: 01
        // 02 00 00 gives 513. It does not test the offset, so every call depends on the length
        // checks made before it.
        return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
               uint32_t(data[at + 3]) << 24;
    };
    try
    {
        Expect(length >= 8 && word(0) == BEGIN_TAG);
        if (word(4) >= 3)
        {
            // The 28 bytes are 12 at the head (begin tag, version, tick) and 16 at the end (tiling
            // tag, the length twice, end tag). With the size held to length - 28, the tiling tag
            // lies at offset 12 or later and the unsigned subtractions below cannot wrap.
            Expect(length >= 28 && word(length - 4) == END_TAG);
            const uint32_t size = word(length - 8);
            Expect(size <= length - 28);
            // With length 1000 and size 100 the end tag is at 996, the second length at 992, the
            // tiling's bytes start at 892, the first length is at 888 and the tag at 884.
            const size_t start = length - 8 - size_t(size);
            Expect(word(start - 4) == size && word(start - 8) == TILING_TAG);
            g_Tiling.ReadPendingState(data + start, size);
        }
    }
    catch (...)
    {
        // The chunk is released on this way out too, and the exception goes on to the caller, so
        // damage is not taken for a file without tiling state.
        file.ReleaseChunk(CHUNK_ID, 0);
        throw;
    }
    file.ReleaseChunk(CHUNK_ID, 0);
}

// Gives one of three answers: 0 when the file has no such chunk, ALL_FINISHED_KINDS for a chunk
// older than version 5, which carries no list, and otherwise a mask with one bit set for each kind
// listed.
uint32_t CGameChunkContinuation::ReadStandInKindsAhead(KZ::CMapFile& file)
{
    uint32_t length = 0;
    const uint8_t* data = file.LoadChunk(CHUNK_ID, 0, nullptr, &length);
    if (!data)
        return 0;
    const auto word = [&](size_t at) {
        return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
               uint32_t(data[at + 3]) << 24;
    };
    uint32_t mask = ALL_FINISHED_KINDS;
    try
    {
        Expect(length >= 8 && word(0) == BEGIN_TAG);
        if (word(4) >= 5)
        {
            // From the end: the tiling's part, then the kinds before it.
            Expect(length >= 28 && word(length - 4) == END_TAG);
            const uint32_t size = word(length - 8);
            Expect(size <= length - 28);
            // With length 1000 and a tiling size of 100 this is 884, and the second count of the
            // kinds stands at 880. A count of 3 puts the kinds at 868, the first count at 864 and
            // the kinds' tag at 860.
            const size_t tilingTag = length - 16 - size_t(size);
            Expect(tilingTag >= 16);
            const uint32_t count = word(tilingTag - 4);
            // The second half keeps the kinds' tag at offset 4 or later; without it a large count
            // would wrap the unsigned offsets below.
            Expect(count <= uint32_t(HouseKind::LAST) && tilingTag >= 16 + 4 * size_t(count));
            const size_t kinds = tilingTag - 4 - 4 * size_t(count);
            Expect(word(kinds - 4) == count && word(kinds - 8) == STAND_IN_KINDS_TAG);
            mask = 0;
            for (uint32_t i = 0; i < count; ++i)
            {
                const uint32_t kind = word(kinds + 4 * i);
                Expect(kind >= 1 && kind <= uint32_t(HouseKind::LAST));
                // Kinds 2 and 5 give 4 + 32 = 36. Bit 0 stays clear, since kinds start at 1.
                mask |= 1u << kind;
            }
        }
    }
    catch (...)
    {
        file.ReleaseChunk(CHUNK_ID, 0);
        throw;
    }
    file.ReleaseChunk(CHUNK_ID, 0);
    return mask;
}

// Reads from the front, unlike the two readers above. Save puts no size before a walker's entry,
// so each one has to be parsed to get to the roles behind it. A standard exception on the way
// gives an empty list instead of passing on, even if some settlers were already found.
std::vector<uint16_t> CGameChunkContinuation::ReadStandInSettlersAhead(KZ::CMapFile& file)
{
    std::vector<uint16_t> settlers;
    uint32_t length = 0;
    const uint8_t* data = file.LoadChunk(CHUNK_ID, 0, nullptr, &length);
    if (!data)
        return settlers;
    try
    {
        // The head as Load reads it, the walkers' routes passed over
        // through a walker of our own.
        CKZMemChunk chunk;
        chunk.BeginRead(data, length);
        chunk.ReadTag(BEGIN_TAG);
        chunk.ReadIntInRange(OLDEST_VERSION, VERSION);
        // Passes over the tick, the random state and the two cursor coordinates, then a slot and a
        // counter for each ring, then the rotation; 3 rings would make 4 + 6 + 1 = 11 ints. A
        // field added to the head in Save has to be counted here as well.
        for (int word = 0; word < 4 + 2 * CStatisticArchive::RINGS + 1; ++word)
            chunk.ReadInt();
        chunk.ReadTag(WALKERS_TAG);
        const uint32_t walkers = chunk.ReadIntInRange(0, LAST_ID);
        const std::unique_ptr<CWalkingBase> scratch = CreateWalking(WalkKind::NORMAL, 1);
        for (uint32_t i = 0; i < walkers; ++i)
        {
            chunk.ReadIntInRange(FIRST_ID, LAST_ID);
            scratch->LoadMemoryState(chunk);
        }
        chunk.ReadTag(ROLES_TAG);
        const uint32_t count = chunk.ReadIntInRange(0, LAST_ID);
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint16_t entity = uint16_t(chunk.ReadIntInRange(FIRST_ID, LAST_ID));
            const uint32_t kind = chunk.ReadIntInRange(EntityKind::SETTLER, EntityKind::BUILDING);
            chunk.ReadIntInRange(0, 255);
            if (kind == EntityKind::SETTLER)
                settlers.push_back(entity);
        }
    }
    catch (const std::exception&)
    {
        settlers.clear();
    }
    file.ReleaseChunk(CHUNK_ID, 0);
    return settlers;
}

void CGameChunkContinuation::Save(IKZChunk& chunk)
{
    chunk.WriteTag(BEGIN_TAG);
    chunk.WriteInt(VERSION);
    // Without a clock record or a logic object zeros are written, so the head keeps its length,
    // which ReadStandInSettlersAhead counts on.
    chunk.WriteInt(g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0);
    chunk.WriteInt(g_pGameInfoRecord ? g_pGameInfoRecord->m_uRandomState : 0);
    chunk.WriteInt(uint32_t(g_pLogic ? g_pLogic->GetCursorX() : 0));
    chunk.WriteInt(uint32_t(g_pLogic ? g_pLogic->GetCursorY() : 0));

    for (int r = 0; r < CStatisticArchive::RINGS; ++r)
    {
        // A slot of -1 goes out as 0xFFFFFFFF, and the cast in Load turns it back.
        chunk.WriteInt(uint32_t(g_cStatisticArchive.GetRing(r).m_iSlot));
        chunk.WriteInt(uint32_t(g_cStatisticArchive.GetRing(r).m_iCounter));
    }
    chunk.WriteInt(uint32_t(g_cStatisticArchive.GetRotation()));

    chunk.WriteTag(WALKERS_TAG);
    std::vector<int> walkers;
    for (int id = FIRST_ID; g_pMapObjectMgr && id <= LAST_ID; ++id)
        if (WalkerOf(StoredEntity(id)))
            walkers.push_back(id);
    chunk.WriteInt(uint32_t(walkers.size()));
    for (const int id : walkers)
    {
        chunk.WriteInt(uint32_t(id));
        WalkerOf(g_pMapObjectMgr->GetEntity(id))->StoreMemoryState(chunk);
    }

    chunk.WriteTag(ROLES_TAG);
    const std::vector<SStandInRole> roles = FindStandInRoles();
    chunk.WriteInt(uint32_t(roles.size()));
    for (const SStandInRole& role : roles)
    {
        chunk.WriteInt(role.m_wEntity);
        chunk.WriteInt(role.m_byEntityKind);
        chunk.WriteInt(role.m_byRoleKind);
    }
    chunk.WriteTag(WARRIORS_TAG);
    SaveWarriors(chunk);
    chunk.WriteTag(THIEVES_TAG);
    SaveThieves(chunk);
    chunk.WriteTag(RESOURCE_MAP_TAG);
    std::vector<uint8_t> resources;
    Service<IComputerPlayerSteps>().StoreContinuation(resources);
    chunk.WriteInt(uint32_t(resources.size()));
    chunk.Write(resources.data(), resources.size());
    chunk.WriteTag(VEHICLE_WARRIORS_TAG);
    SaveVehicleWarriors(chunk);
    chunk.WriteTag(VEHICLES_TAG);
    SaveVehicles(chunk);
    chunk.WriteTag(WAITING_COMMANDS_TAG);
    SaveWaitingCommands(chunk);
    chunk.WriteTag(COMPUTER_PLAYERS_TAG);
    // This part and the script's carry a version of their own beside the chunk's; Load accepts 1
    // up to the current one.
    chunk.WriteInt(COMPUTER_PLAYERS_PART_VERSION);
    std::vector<uint8_t> computerPlayers;
    Service<IComputerPlayerSteps>().StoreCommandState(computerPlayers);
    chunk.WriteInt(uint32_t(computerPlayers.size()));
    chunk.Write(computerPlayers.data(), computerPlayers.size());
    {
        SScriptContinuation script;
        Service<IGameScripts>().StoreContinuation(script);
        chunk.WriteTag(SCRIPT_TAG);
        chunk.WriteInt(SCRIPT_PART_VERSION);
        chunk.WriteInt(script.m_bHalted ? 1 : 0);
        chunk.WriteInt(script.m_uHaltTick);
        chunk.WriteInt(script.m_uHaltReason);
        chunk.WriteInt(g_pGameInfoRecord && g_pGameInfoRecord->m_byVictoryCheckOff ? 1 : 0);
    }
    // The kinds before the tiling, their count on both sides, so that a
    // load finds them from the chunk's end before it reads the buildings.
    chunk.WriteTag(STAND_IN_KINDS_TAG);
    std::vector<uint32_t> kinds;
    // Kinds 4 and 9 would go out as 2, 4, 9, 2.
    for (int kind = 1; kind <= HouseKind::LAST; ++kind)
        if (CBuildingMgr::IsStandInKind(kind))
            kinds.push_back(uint32_t(kind));
    chunk.WriteInt(uint32_t(kinds.size()));
    for (const uint32_t kind : kinds)
        chunk.WriteInt(kind);
    chunk.WriteInt(uint32_t(kinds.size()));
    // The tiling's state last, its length on both sides, so that a load
    // finds it from the chunk's end before it reads the layers.
    chunk.WriteTag(TILING_TAG);
    std::vector<uint8_t> tiling;
    g_Tiling.StoreState(tiling);
    chunk.WriteInt(uint32_t(tiling.size()));
    chunk.Write(tiling.data(), tiling.size());
    chunk.WriteInt(uint32_t(tiling.size()));
    chunk.WriteTag(END_TAG);
}

// The version tests do not rise in order, because the kinds and the tiling close the chunk
// whatever was added before them. A version 5 file goes from the vehicles straight to the kinds, a
// version 3 file from the thieves straight to the tiling.
void CGameChunkContinuation::Load(IKZChunk& chunk)
{
    chunk.ReadTag(BEGIN_TAG);
    const uint32_t version = chunk.ReadIntInRange(OLDEST_VERSION, VERSION);
    SClock clock;
    // The tick the general information gives as the saved one: the clock
    // goes on from it, and any other tick would shift the run.
    clock.m_uTick = chunk.ReadIntInRange(m_uSavedTick, m_uSavedTick);
    // Every state of the generator is one of its cycle.
    clock.m_uRandomState = chunk.ReadInt();
    // The periodic update's cell, on the map just loaded.
    const int32_t width = g_WorldManager.HasLayers() ? g_WorldManager.GetWidth() : 1;
    // The width bounds both coordinates. On a map 256 wide 0 to 255 pass; without layers the width
    // counts as 1 and only 0 passes.
    clock.m_iCursorX = int32_t(chunk.ReadIntInRange(0, uint32_t(width - 1)));
    clock.m_iCursorY = int32_t(chunk.ReadIntInRange(0, uint32_t(width - 1)));
    int32_t slots[CStatisticArchive::RINGS];
    int32_t counters[CStatisticArchive::RINGS];
    for (int r = 0; r < CStatisticArchive::RINGS; ++r)
    {
        // -1: no sample taken yet.
        slots[r] = int32_t(chunk.ReadInt());
        // Checked after the signed cast, because -1 arrives as 0xFFFFFFFF and would fail a range
        // that starts at 0.
        Expect(slots[r] >= -1 && slots[r] < CStatisticArchive::SLOTS);
        counters[r] = int32_t(chunk.ReadIntInRange(0, CStatisticArchive::SLOTS));
    }
    const int32_t rotation = int32_t(chunk.ReadIntInRange(0, 100));

    chunk.ReadTag(WALKERS_TAG);
    const uint32_t walkers = chunk.ReadIntInRange(0, LAST_ID);
    int previous = 0;
    for (uint32_t i = 0; i < walkers; ++i)
    {
        // In id order, each the walker of an entity the world just loaded.
        const int id = int(chunk.ReadIntInRange(FIRST_ID, LAST_ID));
        Expect(id > previous);
        previous = id;
        CWalkingBase* walker = WalkerOf(g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr);
        Expect(walker != nullptr);
        // The walker takes its state while it is being read, as only LoadMemoryState knows where
        // the entry ends. The soldiers, thieves and vehicles further down are first gathered in
        // lists.
        walker->LoadMemoryState(chunk);
    }

    chunk.ReadTag(ROLES_TAG);
    const uint32_t count = chunk.ReadIntInRange(0, LAST_ID);
    // Keeps a second Load on the same object from adding to the first one's list.
    m_StandInRoles.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        SStandInRole role;
        role.m_wEntity = uint16_t(chunk.ReadIntInRange(FIRST_ID, LAST_ID));
        role.m_byEntityKind = uint8_t(chunk.ReadIntInRange(EntityKind::SETTLER, EntityKind::BUILDING));
        role.m_byRoleKind = uint8_t(chunk.ReadIntInRange(0, 255));
        m_StandInRoles.push_back(role);
    }
    if (version >= 2)
    {
        chunk.ReadTag(WARRIORS_TAG);
        LoadWarriors(chunk);
        chunk.ReadTag(THIEVES_TAG);
        LoadThieves(chunk);
    }
    if (version >= 4)
    {
        chunk.ReadTag(RESOURCE_MAP_TAG);
        clock.m_ResourceMap.resize(chunk.ReadIntInRange(0, MAX_RESOURCE_MAP_BYTES));
        chunk.Read(clock.m_ResourceMap.data(), clock.m_ResourceMap.size());
        // Only asks whether the bytes fit a map of this width. They are not applied here but
        // travel on in the clock.
        Expect(Service<IComputerPlayerSteps>().AcceptsContinuation(clock.m_ResourceMap, width));
    }
    if (version >= 5)
    {
        chunk.ReadTag(VEHICLE_WARRIORS_TAG);
        LoadVehicleWarriors(chunk);
        chunk.ReadTag(VEHICLES_TAG);
        LoadVehicles(chunk);
    }
    std::vector<ILogicCommandPort::SWaitingCommand> waiting;
    if (version >= 6)
    {
        chunk.ReadTag(WAITING_COMMANDS_TAG);
        waiting = LoadWaitingCommands(chunk);
    }
    if (version >= 7)
    {
        chunk.ReadTag(COMPUTER_PLAYERS_TAG);
        chunk.ReadIntInRange(1, COMPUTER_PLAYERS_PART_VERSION);
        clock.m_ComputerPlayers.resize(chunk.ReadIntInRange(0, MAX_COMPUTER_PLAYER_BYTES));
        chunk.Read(clock.m_ComputerPlayers.data(), clock.m_ComputerPlayers.size());
        // Empty when the saving game had no computer players' steps.
        CComputerPlayerCommands outbox;
        // The outbox is a throwaway: its Load shows whether the bytes can be read, and the bytes
        // themselves go on in the clock.
        Expect(clock.m_ComputerPlayers.empty() || outbox.Load(clock.m_ComputerPlayers));
    }
    SScriptContinuation script;
    uint32_t victoryCheckOff = 0;
    if (version >= 8)
    {
        chunk.ReadTag(SCRIPT_TAG);
        chunk.ReadIntInRange(1, SCRIPT_PART_VERSION);
        script.m_bHalted = chunk.ReadIntInRange(0, 1) != 0;
        script.m_uHaltTick = chunk.ReadInt();
        // The bounds follow the halted flag: a running script must give 0, a halted one 1 or 2.
        script.m_uHaltReason = chunk.ReadIntInRange(script.m_bHalted ? 1 : 0, script.m_bHalted ? 2 : 0);
        victoryCheckOff = chunk.ReadIntInRange(0, 1);
    }
    if (version >= 5)
    {
        // Taken by the building manager before the buildings were read.
        chunk.ReadTag(STAND_IN_KINDS_TAG);
        const uint32_t kinds = chunk.ReadIntInRange(0, HouseKind::LAST);
        for (uint32_t i = 0; i < kinds; ++i)
            chunk.ReadIntInRange(1, HouseKind::LAST);
        // A range with equal ends is a test for equality, so the second count has to repeat the
        // first. The kinds are read only to get past them.
        chunk.ReadIntInRange(kinds, kinds);
    }
    if (version >= 3)
    {
        // Taken by the tiling's build before the world was read.
        chunk.ReadTag(TILING_TAG);
        const uint32_t length = chunk.ReadIntInRange(0, MAX_TILING_BYTES);
        // Read to reach the end tag and then dropped; ReadTilingAhead is what passes these bytes
        // to the tiling.
        std::vector<uint8_t> tiling(length);
        chunk.Read(tiling.data(), tiling.size());
        chunk.ReadIntInRange(length, length);
    }
    chunk.ReadTag(END_TAG);

    // If anything above throws, m_Clock and the archive's positions keep what they held.
    m_Clock = clock;
    g_cStatisticArchive.SetPositions(slots, counters, rotation);
    // Only a chunk read whole hands its commands on.
    Service<ILogicCommandPort>().RestoreWaitingCommands(waiting);
    // An older file loads with the script running and the check as given.
    if (version >= 8)
    {
        Service<IGameScripts>().LoadContinuation(script);
        // A stored 0 does not clear the flag; the record then keeps the value it has.
        if (g_pGameInfoRecord && victoryCheckOff)
            g_pGameInfoRecord->m_byVictoryCheckOff = 1;
    }
}
