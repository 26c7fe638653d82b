// The named nulls of the services a dying entity notifies: selection,
// unit groups and kill statistics. Each drops what it is told and says so
// once in the trace.

#include "MapObjects/IEntityGroups.h"
#include "MapObjects/IEntitySelection.h"
#include "MapObjects/IKillStatistics.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullEntitySelection final : public IEntitySelection
{
public:
    void RemoveFromSelection(int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no selection: nothing to leave"};
};

class CNullEntityGroups final : public IEntityGroups
{
public:
    void RemoveFromAllGroups(int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no unit groups: nothing to leave"};
};

class CNullKillStatistics final : public IKillStatistics
{
public:
    void AddSettlerKill(int, int) override { m_Trace(); }
    void AddSettlerLoss(int, int) override { m_Trace(); }
    void AddVehicleKill(int, int) override { m_Trace(); }
    void AddVehicleLoss(int, int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no statistics: kills and losses not counted"};
};
}  // namespace

IEntitySelection& IEntitySelection::Null()
{
    static CNullEntitySelection s_Null;
    return s_Null;
}

IEntityGroups& IEntityGroups::Null()
{
    static CNullEntityGroups s_Null;
    return s_Null;
}

IKillStatistics& IKillStatistics::Null()
{
    static CNullKillStatistics s_Null;
    return s_Null;
}
