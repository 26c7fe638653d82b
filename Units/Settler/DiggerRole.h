#pragma once
// The digger: levels the ground around a building site to the heights of
// the site's block of the digger table, one height step per work cycle,
// within the allowed difference to the neighbours; when no cell is left
// the site's digging ends and the digger is free again.

#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/SiteWorkerRole.h"

class CDiggerRole final : public TPersistentRole<CDiggerRole, ISiteWorkerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CDiggerRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::DIGGER;
    static constexpr int LIST_CHECKIN = 62;
    static constexpr int LIST_DIG = 149;
    static constexpr int TABLE_SLOTS = 30;
    static constexpr int TABLE_REACH = 15;  // cells on each side of the site
    static constexpr int TABLE_SIDE = 31;
    static constexpr uint8_t LEVELLED_GROUND = 28;

    CDiggerRole() = default;
    explicit CDiggerRole(std::istream& stream);

    void LogicUpdateJob(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool Release(CSettler& settler, int reason) override;

    int GetTargetHeight() const { return m_wTargetHeight; }
    bool IsDigging() const { return m_byDigging != 0; }

    // Whether the neighbour heights forbid changing the cell at (x, y) from
    // its height towards `target`: only an exact difference blocks.
    static bool IsBlocked(int x, int y, int target);

private:
    friend TPersistentRole;
    // The stored fields after the base part and the version.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_wTargetHeight);
        v.Field(self.m_byDigging);
    }

    // The table entry of the cell (dx, dy) around the home site; false for
    // a site, slot, player or offset outside the table.
    bool ReadTarget(const CSettler& settler, int dx, int dy, uint8_t& target) const;
    void ClearTarget(const CSettler& settler, int dx, int dy) const;
    bool GetSitePosition(int& x, int& y) const;
    // True when the settler goes on working at its cell.
    bool DigStep(CSettler& settler);
    // The next cell to work; releases the digger when there is none.
    void ChooseCell(CSettler& settler);

    uint16_t m_wTargetHeight = 0;
    uint8_t m_byDigging = 0;
};
