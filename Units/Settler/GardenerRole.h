#pragma once
// The gardener of the peoples other than the Dark Tribe: sent to an area,
// it clears the tribe's ripe mushrooms there and turns dark land green
// again, cell by cell, until no band around it holds any.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/AreaWorkerRole.h"
#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/ReservedCell.h"
#include "Units/Settler/SelectableSettlerRole.h"

class CGardenerRole final : public TPersistentRole<CGardenerRole, TAreaWorkerRole<ISelectableSettlerRole>>
{
public:
    static constexpr const char* CLASS_NAME = "CGardenerRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::GARDENER;
    static constexpr int BAND_SIZE = 48;
    static constexpr int SEARCH_MUSHROOM = 0;
    static constexpr int SEARCH_DARK_LAND = 1;
    // The job lists: a mushroom to clear, a dark cell to green, the walk
    // into an area kept from before.
    static constexpr int LIST_MUSHROOM = 184;
    static constexpr int LIST_DARK_LAND = 185;
    static constexpr int LIST_KEEP_AREA = 186;

    CGardenerRole() = default;
    explicit CGardenerRole(std::istream& stream);
    ~CGardenerRole() override;

    void LogicUpdateJob(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool Release(CSettler& settler, int reason) override;

    // Whether the cell holds work of the kind; in reserved mode the cell
    // must be this gardener's (its reserved bit set) and may hold a walker.
    static bool TestCell(int x, int y, int kind, bool reserved);
    // The best cell of the next band holding work of the kind, reserved
    // and walked to; false when the band holds none.
    bool Search(CSettler& settler, int kind);

    int GetReservedX() const { return m_Reserved.m_iX; }
    int GetReservedY() const { return m_Reserved.m_iY; }

private:
    friend TPersistentRole;
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        OwnListFields(self, v);
        v.Field(self.m_Reserved.m_iX, FIELD.InRange(-1, 0xFFFF));
        v.Field(self.m_Reserved.m_iY, FIELD.InRange(-1, 0xFFFF));
        BandFields(self, v);
    }

    // The reserved bit at the settler's cell cleared, no cell held.
    void ClearReservationAt(const CSettler& settler);
    // A mushroom copied for the harvest but not yet cut is shared again.
    void RestoreTargetObject();
    void StartMushroomWork(CSettler& settler);
    void RunSearch(CSettler& settler);
    void WorkCommand(CSettler& settler, const CEntityEvent& event);

    SReservedCell m_Reserved;
};
