#pragma once
// The one object that creates the vehicles, counts them per player and
// type, keeps a list of them per player and type, finds them and forgets
// them when they are killed. Its block pool holds every vehicle object.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "BaseLib/BlockPool.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/UnitTypes.h"

class CVehicle;
class CVehicleInfo;
class IEntity;

class CVehicleMgr final
{
public:
    static constexpr int PLAYER_ROWS = 9;
    // Counter elements: vehicles made under construction, made complete.
    static constexpr int MADE_UNDER_CONSTRUCTION = 1;
    static constexpr int MADE_COMPLETE = 2;
    // Every vehicle class fits in one block of the pool.
    static constexpr size_t BLOCK_SIZE = 768;
    static constexpr uint32_t BLOCKS_PER_CHUNK = 32;
    static constexpr uint32_t CHUNK_VERSION = 1;

    // Makes the vehicle class of a type for a people; the classes enter
    // themselves in the factory table.
    using TCreator = CVehicle* (*)(int x, int y, int player, int id, int type, int direction, bool underConstruction);

    static CVehicleMgr& GetInstance();
    static CBlockPool& GetPool();
    // The class a people builds of a type, null for none.
    static void SetCreator(int type, int people, TCreator creator);
    // Enters the vehicle classes built so far in the factory table.
    static void RegisterClasses();

    // Creates and counts; the new id, 0 for none.
    int AddVehicle(int x, int y, int player, int type, int direction, bool underConstruction);
    // Creates only; refuses a type or people without a class, and a row the
    // data never defined, with a trace.
    int CreateVehicle(int x, int y, int player, int type, int direction, bool underConstruction);
    bool CanPlaceVehicle(int x, int y, int type) const;
    // Kills the vehicle; it leaves the local selection first.
    void DeleteVehicle(int id);
    // From the vehicle's kill: unlinks and uncounts it.
    void ForgetVehicle(const CVehicle& vehicle);
    void LinkVehicle(int player, int type, int id);
    void UnlinkVehicle(int player, int type, int id);
    // The player's vehicle of the type nearest the cell; among equals the
    // one nearer the front of the list. 0 for none.
    int FindNearestVehicle(int player, int type, int x, int y) const;
    // The ferry on the first occupied cell within distance 2 of the cell.
    CVehicle* FindFerryShipNear(int x, int y) const;
    // The first hostile target within distance 10 of the cell that a war
    // ship's attack command aims at; 0 for none.
    static int FindAttackTarget(const CVehicle& ship, int x, int y);
    void ClearCounters();
    // The dialog record of the local selection's war machines, war ships
    // and ferries: how many of each are selected.
    void FillVehicleSelectionInfo(CVehicleInfo& record, bool refresh) const;
    // The saved game's vehicles: every living one. Loading refuses damaged
    // input with CKZInvalidMapException and then leaves no vehicle of it.
    void Store(std::ostream& stream) const;
    void Load(std::istream& stream);
    // A scheduled shot comes due.
    void Fire(int vehicleId, int targetId, int targetPosition);

    int GetCount(int player, int type, int element) const;
    int GetListHead(int player, int type) const;

private:
    CVehicleMgr() { ClearCounters(); }
    // The stored list order where the links still make one chain per row;
    // else the row is linked afresh.
    void RestoreLists(const std::vector<CVehicle*>& vehicles);
    static bool IsRow(int player, int type) { return player >= 0 && player < PLAYER_ROWS && type >= 0 && type < VEHICLE_TYPE_COUNT; }
    uint16_t m_aawCounters[PLAYER_ROWS][VEHICLE_TYPE_COUNT][3];
    uint16_t m_aawListHeads[PLAYER_ROWS][VEHICLE_TYPE_COUNT];
};
