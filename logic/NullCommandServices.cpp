// The named nulls of the command executor's services: nothing there to
// change. Each says once in the trace that its commands go nowhere.

#include "logic/IBuildingCommands.h"
#include "logic/ISectorCommands.h"
#include "logic/IUnitCommands.h"
#include "logic/IVehicleCommands.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullBuildingCommands final : public IBuildingCommands
{
public:
    ERoleClass GetRoleClass(int) const override { return ROLE_NONE; }
    int GetRoleKind(int) const override { return -1; }
    void SetWorkArea(int, int32_t) override { m_Trace(); }
    void Crush(int) override { m_Trace(); }
    void ToggleWork(int) override { m_Trace(); }
    void ToggleUrgent(int) override { m_Trace(); }
    void SetTradeDestination(int, int) override { m_Trace(); }
    void SetTradeAmount(int, int, int32_t) override { m_Trace(); }
    void ToggleTradeRelation(int, int32_t) override { m_Trace(); }
    void CycleOfferState(int, int32_t) override { m_Trace(); }
    void SetTradeRelation(int, int, bool) override { m_Trace(); }
    void CancelVehicle(int) override { m_Trace(); }
    void ChangeVehicleOrder(int, int, int32_t) override { m_Trace(); }
    void SetGoodStored(int, int, int32_t) override { m_Trace(); }
    void ChangeDarkTempleOrder(int, int, int32_t) override { m_Trace(); }
    bool PlaceBuilding(int, int, int, int) override
    {
        m_Trace();
        return false;
    }

private:
    CTraceOnce m_Trace{"no buildings: building commands change nothing"};
};

class CNullVehicleCommands final : public IVehicleCommands
{
public:
    EVehicleClass GetVehicleClass(int) const override { return VEHICLE_NONE; }
    void OwnCommand(int) override { m_Trace(); }
    void OrderAmmunition(int) override { m_Trace(); }
    void BuildVillage(int) override { m_Trace(); }
    void MorphToFoundationCart(int) override { m_Trace(); }
    void UnloadPassengers(int) override { m_Trace(); }
    void ScrapVehicle(int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no vehicles: vehicle commands change nothing"};
};

class CNullSectorCommands final : public ISectorCommands
{
public:
    int GetCellSector(int, int) const override { return 0; }
    int GetBuildingSector(int) const override { return 0; }
    int GetSectorOwner(int) const override { return 0; }
    void ChangeSettlerProduction(int, int, int32_t) override { m_Trace(); }
    void ChangeBuildingSupplyPriority(int, int, int, int16_t) override { m_Trace(); }
    void ChangeTransportPriority(int, int16_t, int) override { m_Trace(); }
    void ChangeToolOrder(int, int, int32_t) override { m_Trace(); }
    void ChangeWeaponOrder(int, int, int32_t) override { m_Trace(); }
    void SetWeaponShares(int, int32_t) override { m_Trace(); }
    void SetShareProduction(int, bool) override { m_Trace(); }
    void ChangeSpecialistOrder(int, int, int32_t) override { m_Trace(); }
    void ChangeSoldierOrder(int, int, int32_t) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no economy sectors: sector commands change nothing"};
};

class CNullUnitCommands final : public IUnitCommands
{
public:
    void MoveUnits(int, const uint16_t*, int, int, int32_t) override { m_Trace(); }
    void ClearGroup(int, int) override { m_Trace(); }
    void RemoveFromAllGroups(int) override { m_Trace(); }
    void AddToGroup(int, int, int) override { m_Trace(); }
    void ChangeSettlerType(int, int, bool, bool) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no group manager: unit commands change nothing"};
};
}  // namespace

IBuildingCommands& IBuildingCommands::Null()
{
    static CNullBuildingCommands s_Null;
    return s_Null;
}

IVehicleCommands& IVehicleCommands::Null()
{
    static CNullVehicleCommands s_Null;
    return s_Null;
}

ISectorCommands& ISectorCommands::Null()
{
    static CNullSectorCommands s_Null;
    return s_Null;
}

IUnitCommands& IUnitCommands::Null()
{
    static CNullUnitCommands s_Null;
    return s_Null;
}
