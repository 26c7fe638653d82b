#pragma once
// The pioneer: sent to a point by its player, it picks free cells near
// itself and near that point that are not land of its alliance yet, walks
// to each, digs and hands it to its player, which grows the territory.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/SelectableSettlerRole.h"

class CPioneerRole final : public TPersistentRole<CPioneerRole, ISelectableSettlerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CPioneerRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::PIONEER;
    static constexpr int LIST_WORK = 180;
    static constexpr int LIST_FORCE_WALK = 181;
    static constexpr int SCAN_ENTRIES = 32;
    static constexpr int MAX_CANDIDATES = 17;
    static constexpr int MAX_FAILURES = 28;
    static constexpr uint8_t RESERVED_CELL = 0x20;
    static constexpr int TEXT_LAND_TAKEN = 509;

    CPioneerRole() = default;
    explicit CPioneerRole(std::istream& stream);
    ~CPioneerRole() override;

    void AfterLoad(CSettler& settler) override;
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override;
    void LogicUpdateJob(CSettler& settler) override;
    void NextJobPart(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;

    // The squared straight-line distance of two cells on the hexagonal
    // layout, times 10000.
    static int64_t HexDistance(int ax, int ay, int bx, int by);
    // Whether the pioneer may claim the cell; strict also refuses a cell
    // reserved by a worker or stood on by a moving entity.
    static bool IsClaimable(int x, int y, const CSettler& settler, bool strict);
    // Reserves the best cell of the next stretch of the spiral around the
    // settler as its target; false when none is found.
    bool FindNextCell(CSettler& settler);

    int GetWorkPointX() const { return m_iWorkX; }
    int GetWorkPointY() const { return m_iWorkY; }
    int GetFailures() const { return m_iFailures; }
    int GetScanStart() const { return m_iScanStart; }

private:
    friend TPersistentRole;
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);

    void ClaimCell(CSettler& settler);
    // Gives up its cell first and walks roughly, as on its work.
    void StartBoardingWalk(CSettler& settler, int32_t boarding) override;
    // Gives up the reservation of the target cell, if any.
    void ReleaseTargetCell();
    void StartList(CSettler& settler, int listId);
    void SkipPart(CSettler& settler);
    void Walk(CSettler& settler, uint32_t flags);
    uint8_t OwnListIndex() const;

    int32_t m_iWorkX = -1;
    int32_t m_iWorkY = -1;
    int32_t m_iFailures = 0;
    int32_t m_iScanStart = 0;
    CJobList m_OwnList;  // kept and stored, never filled
    uint8_t m_byLoadedIndex = 0;
};
