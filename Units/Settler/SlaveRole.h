#pragma once
// A settler the Dark Tribe has enslaved: it serves the building the tribe
// gives it, picking cells in the building's work area on which the
// building's own worker would work, walking next to each and working
// there a while. Without a building it waits to be handed on.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/SettlerRole.h"
#include "WorldCore/SpiralTable.h"

class CSlaveRole final : public TPersistentRole<CSlaveRole, ISettlerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CSlaveRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = 17;
    // Spiral entries looked at by one search.
    static constexpr int ENTRIES_PER_SEARCH = 35;
    static constexpr int WAIT_TICKS = 31;
    static constexpr uint8_t RESERVED_CELL = 0x20;
    static constexpr uint32_t WORK_CELL_WALK = 0x1000;
    static constexpr uint32_t REFUSED_EVENT_FLAG = 0x80000000u;

    CSlaveRole() = default;
    explicit CSlaveRole(std::istream& stream);
    ~CSlaveRole() override;

    void AfterLoad(CSettler& settler) override;
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override;
    void LogicUpdateJob(CSettler& settler) override;
    void UpdateJob(CSettler& settler) override;
    void NextJobPart(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool ReRegister(CSettler&) override { return false; }
    bool Release(CSettler& settler, int reason) override;
    bool IsAwaitingWork() const override;

    // Holds the next cell of the home building's work area that its worker
    // would work on and makes it the target; false when this search found
    // none (the next one goes on from there).
    bool FindWorkCell(CSettler& settler);
    // The last spiral entry within the radius, clamped to the table.
    static int LastEntryOfRadius(int radius);

    int GetWorkCellX() const { return m_iWorkX; }
    int GetWorkCellY() const { return m_iWorkY; }
    int GetScanIndex() const { return m_iScanIndex; }

private:
    friend TPersistentRole;
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_iWorkX, FIELD.InRange(-1, 0xFFFF));
        v.Field(self.m_iWorkY, FIELD.InRange(-1, 0xFFFF));
        v.Field(self.m_iScanIndex, FIELD.InRange(0, CSpiralTable::ENTRY_COUNT - 1));
    }

    void ReleaseWorkCell();
    void Walk(CSettler& settler, int32_t position, uint32_t flags);
    void RestartList(CSettler& settler);
    // The one-part list of a slave about to become a carrier.
    static const CJobList& HandOverList();

    int32_t m_iWorkX = -1;
    int32_t m_iWorkY = -1;
    int32_t m_iScanIndex = 0;
};
