// The vehicle manager's part of a saved game: every living vehicle through
// the class registry, and on loading the lists and counters rebuilt from
// what was read.

#include "Units/Vehicle/VehicleMgr.h"

#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/TraceF.h"
#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/FerryShip.h"
#include "Units/Vehicle/MayaWarShip.h"
#include "Units/Vehicle/RomanWarShip.h"
#include "Units/Vehicle/TransportShip.h"
#include "Units/Vehicle/VikingWarShip.h"
#include "Units/Vehicle/MayaCatapult.h"
#include "Units/Vehicle/RomanCatapult.h"
#include "Units/Vehicle/VikingCatapult.h"
#include "Units/Vehicle/Vehicle.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"

namespace
{
constexpr int SINKING_DAMAGE = 16384;

constexpr uint8_t LAST_WATER_GROUND = 8;

// Whether the cell is still water: a ship on land sinks. Coast water keeps
// its ship, though the ship walker does not enter it (a shipyard may build
// there).
bool IsWaterCell(int32_t position)
{
    const int x = MapPosX(uint32_t(position)), y = MapPosY(uint32_t(position));
    return !g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y) ||
           g_WorldManager.GetGroundType(g_WorldManager.GetCellIndex(x, y)) <= LAST_WATER_GROUND;
}

bool IsVehicleKind(const IEntity& entity)
{
    return entity.GetKind() == EntityKind::SHIP || entity.GetKind() == EntityKind::VEHICLE;
}

// The classes a vehicle chunk may hold.
bool IsVehicleClass(uint32_t classId)
{
    if (classId == CPersistence::NO_CLASS_ID)
        return false;
    for (const uint32_t vehicleClass : {CCart::s_uClassID, CRomanCatapult::s_uClassID, CMayaCatapult::s_uClassID,
                                        CVikingCatapult::s_uClassID, CTransportShip::s_uClassID, CFerryShip::s_uClassID,
                                        CWarShip::s_uClassID, CRomanWarShip::s_uClassID, CMayaWarShip::s_uClassID,
                                        CVikingWarShip::s_uClassID})
        if (classId == vehicleClass)
            return true;
    return false;
}

std::vector<const CVehicle*> LivingVehicles()
{
    std::vector<const CVehicle*> vehicles;
    if (!g_pMapObjectMgr)
        return vehicles;
    for (int id = FIRST_ENTITY_ID; id < ENTITY_TABLE_SIZE; ++id)
    {
        const IEntity* entity = g_pMapObjectMgr->GetEntity(id);
        if (!entity || !IsVehicleKind(*entity) || entity->IsKilled() || entity->HasStateFlags(EntityFlag::KILLED))
            continue;
        if (const auto* vehicle = dynamic_cast<const CVehicle*>(entity))
            vehicles.push_back(vehicle);
    }
    return vehicles;
}
}  // namespace

void CVehicleMgr::Store(std::ostream& stream) const
{
    const std::vector<const CVehicle*> vehicles = LivingVehicles();
    CFieldWriter writer(stream);
    writer.Version(CHUNK_VERSION);
    writer.Field(uint32_t(vehicles.size()));
    for (const CVehicle* vehicle : vehicles)
        vehicle->Store(stream);
}

void CVehicleMgr::Load(std::istream& stream)
{
    CFieldReader reader(stream);
    reader.Version(CHUNK_VERSION);
    const uint32_t count = reader.Read<uint32_t>(FIELD.InRange(0, ENTITY_TABLE_SIZE));
    // Until the whole chunk is read the vehicles belong to this list: a
    // damaged one takes every vehicle read before it away again.
    std::vector<std::unique_ptr<CPersistence>> loaded;
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::streampos start = stream.tellg();
        const uint32_t classId = ReadUInt32(stream);
        if (!IsVehicleClass(classId))
            throw CKZInvalidMapException();
        stream.seekg(start);
        loaded.push_back(CPersistence::CreateFromStream(stream));
        const auto* vehicle = dynamic_cast<const CVehicle*>(loaded.back().get());
        if (!vehicle || !IsVehicleKind(*vehicle) || !IsRow(vehicle->GetPlayer(), vehicle->GetType()) ||
            vehicle->GetPlayer() < 1)
            throw CKZInvalidMapException();
    }
    ClearCounters();
    std::vector<CVehicle*> vehicles;
    for (std::unique_ptr<CPersistence>& object : loaded)
        vehicles.push_back(static_cast<CVehicle*>(object.release()));
    for (CVehicle* vehicle : vehicles)
    {
        // Nothing loaded is selected; the row, the grid and what the class
        // restarts follow from what was read.
        vehicle->ClearStateFlags(EntityFlag::SELECTED_A);
        vehicle->ClearSelectionFlags();
        const int player = vehicle->GetPlayer(), type = vehicle->GetType();
        uint16_t& counter = m_aawCounters[player][type][vehicle->IsComplete() ? MADE_COMPLETE : MADE_UNDER_CONSTRUCTION];
        counter = uint16_t(counter + 1);
    }
    RestoreLists(vehicles);
    for (CVehicle* vehicle : vehicles)
    {
        // The row again, the grid cell, and a ship's entry in the ship grid.
        vehicle->ClearStateFlags(EntityFlag::SELECTED_A);
        vehicle->ClearSelectionFlags();
        if (vehicle->GetKind() == EntityKind::SHIP && !IsWaterCell(vehicle->GetPosition()))
        {
            TraceF("CVehicleMgr load: ship %u stands on land and sinks", unsigned(vehicle->GetId()));
            vehicle->ClearStateFlags(EntityFlag::VISIBLE);
            vehicle->Damage(SINKING_DAMAGE);
        }
    }
    TraceF("CVehicleMgr load: %u vehicles", unsigned(vehicles.size()));
}

void CVehicleMgr::RestoreLists(const std::vector<CVehicle*>& vehicles)
{
    std::map<int, std::vector<CVehicle*>> rows;
    for (CVehicle* vehicle : vehicles)
        rows[vehicle->GetPlayer() * VEHICLE_TYPE_COUNT + vehicle->GetType()].push_back(vehicle);
    for (auto& [row, members] : rows)
    {
        const int player = row / VEHICLE_TYPE_COUNT, type = row % VEHICLE_TYPE_COUNT;
        std::map<int, CVehicle*> byId;
        for (CVehicle* vehicle : members)
            byId[vehicle->GetId()] = vehicle;
        // The stored links keep the list's order when they make one chain
        // through exactly these vehicles.
        int head = 0, heads = 0;
        for (CVehicle* vehicle : members)
            if (vehicle->GetListPrev() == 0)
                head = vehicle->GetId(), ++heads;
        size_t walked = 0;
        for (int at = heads == 1 ? head : 0, prev = 0; at != 0 && walked <= members.size(); ++walked)
        {
            auto found = byId.find(at);
            if (found == byId.end() || found->second->GetListPrev() != prev)
            {
                walked = 0;
                break;
            }
            prev = at;
            at = found->second->GetListNext();
        }
        if (heads == 1 && walked == members.size())
        {
            m_aawListHeads[player][type] = uint16_t(head);
            continue;
        }
        TraceF("CVehicleMgr load: the list of player %d type %d is relinked", player, type);
        for (auto it = members.rbegin(); it != members.rend(); ++it)
        {
            (*it)->SetListLinks(0, 0);
            LinkVehicle(player, type, (*it)->GetId());
        }
    }
}
