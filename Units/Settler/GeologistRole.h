#pragma once
// The geologist: sent to an area, it searches rock ground for free cells,
// puts up a sign on each that shows what lies under it and how much, and
// tells its player of what it finds, until no band around it holds a
// free cell.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/AreaWorkerRole.h"
#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/SelectableSettlerRole.h"

class CGeologistRole final : public TPersistentRole<CGeologistRole, TAreaWorkerRole<ISelectableSettlerRole>>
{
public:
    static constexpr const char* CLASS_NAME = "CGeologistRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::GEOLOGIST;
    static constexpr int BAND_SIZE = 64;
    static constexpr int EMPTY_SIGN = 193;
    static constexpr int MOST_SIGNS_COUNTED_QUIETLY = 4;
    static constexpr int SOUND_FOUND = 38;
    // The job lists of a new area and of an area kept from before.
    static constexpr int LIST_WORK = 187;
    static constexpr int LIST_KEEP_AREA = 188;

    CGeologistRole() = default;
    explicit CGeologistRole(std::istream& stream);
    ~CGeologistRole() override;

    void AfterLoad(CSettler& settler) override;
    void LogicUpdateJob(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;

    // A free cell of rock with no object on it or around it; in reserved
    // mode the cell must carry the reserved bit and may hold a walker.
    static bool TestCell(int x, int y, bool reserved);
    // The sign for a resource byte: its kind's first sign plus the size of
    // the amount, the empty sign for nothing found.
    static int SignTypeFor(uint8_t resource);
    // The warning text for the number of signs of a kind around the sign
    // just placed, 0 for none: a rich find every time, a small one once
    // until another kind is reported.
    int WarningTextFor(int firstSign, int signs);
    // The best free pair of cells (one and the cell above it) of the next
    // band is reserved as the target; false when the band holds none.
    bool Search(CSettler& settler);
    // Puts up the sign above the settler's cell and reports the find.
    void PlaceSign(const CSettler& settler);

    int GetSignCounter() const { return m_iSignCounter; }
    int GetLastReportedFind() const { return m_iLastReported; }

private:
    friend TPersistentRole;
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        OwnListFields(self, v);
        BandFields(self, v);
        v.Field(self.m_iSignCounter, FIELD.InRange(0, 5));
    }

    void GiveUpPair();
    void WorkCommand(CSettler& settler, const CEntityEvent& event);

    int32_t m_iSignCounter = 0;
    int32_t m_iLastReported = EMPTY_SIGN;  // not stored
    // Whether the target position is a pair this geologist reserved (rather
    // than the cell it was sent to). Rebuilt after load from the cells' bits.
    bool m_bPairHeld = false;
};
