#pragma once
// The Dark Tribe's gardener: sent to an area, it walks from free cell to
// free cell of green land, plants a dark mushroom beside each and darkens
// the land it stands on, until no band around it holds a free cell.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/AreaWorkerRole.h"
#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/ReservedCell.h"
#include "Units/Settler/SettlerRole.h"

class CDarkGardenerRole final : public TPersistentRole<CDarkGardenerRole, TAreaWorkerRole<ISettlerRole>>
{
public:
    static constexpr const char* CLASS_NAME = "CDarkGardenerRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::DARK_GARDENER;
    static constexpr int BAND_SIZE = 64;
    static constexpr int DARK_MUSHROOM = 216;
    // The job lists of a new area and of an area kept from before.
    static constexpr int LIST_WORK = 148;
    static constexpr int LIST_KEEP_AREA = 189;

    CDarkGardenerRole() = default;
    explicit CDarkGardenerRole(std::istream& stream);
    ~CDarkGardenerRole() override;

    void LogicUpdateJob(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;

    // A free cell of land that can darken: nothing reserved, blocked or
    // dark on it, no object, no walker (in reserved mode the reserved bit
    // is allowed and a walker too), and no rock.
    static bool TestCell(int x, int y, bool reserved);
    // The best free cell of the next band is reserved as the target;
    // false when the band holds none.
    bool Search(CSettler& settler);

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

    void ChoosePlanting(CSettler& settler);
    void RunSearch(CSettler& settler);
    void WorkCommand(CSettler& settler, const CEntityEvent& event);

    // The searched cell with its bit, or the planting cell without one.
    SReservedCell m_Reserved;
};
