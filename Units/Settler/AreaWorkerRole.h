#pragma once
// The frame of the specialists that work an area by themselves once sent
// there (gardener, dark gardener, geologist): a work-area centre, a job list
// of their own that they keep and store, a cyclic run of their job lists,
// and the search of the spiral around the settler in bands that picks the
// best of the first 32 qualifying cells.

#include <climits>
#include <cstdint>
#include <istream>
#include <memory>
#include <utility>

#include "BaseLib/FieldRule.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Pathing/WalkingBase.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/SpiralTable.h"

template <class TBase>
class TAreaWorkerRole : public TBase
{
public:
    static constexpr int MAX_CANDIDATES = 32;
    // A search that fails once more than this gives up.
    static constexpr int MAX_FAILED_BANDS = 56;
    static constexpr int MOST_OWN_PARTS = 255;
    static constexpr uint8_t RESERVED_CELL = 0x20;

    // The squared hex distance of a delta in hundredths of a cell; in 64
    // bits, since a centre kept far away overflows 32.
    static int64_t Distance(int64_t dx, int64_t dy)
    {
        const int64_t slant = (2 * dx - dy) * 50;
        const int64_t down = dy * 87;
        return slant * slant + down * down;
    }

    void AfterLoad(CSettler& settler) override
    {
        UpdateEntityGridPos(&settler);
        if (!m_OwnList.empty())
            settler.SetOwnJobList(&m_OwnList, m_byLoadedIndex);
        m_byLoadedIndex = 0;
    }

    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override
    {
        return CreateWalking(WalkKind::NORMAL, settler.GetPlayer());
    }

    // Past the last part the list starts again at its first.
    void NextJobPart(CSettler& settler) override
    {
        const CJobList* list = settler.GetJobList();
        if (list == nullptr || list->empty())
            return;
        const int part = settler.GetJobPart() + 1;
        settler.SetJobPart(part >= int(list->size()) ? 0 : part);
        this->TakeJob(settler);
    }

    int GetCentreX() const { return m_iCentreX; }
    int GetCentreY() const { return m_iCentreY; }
    int GetFailedBands() const { return m_iFailedBands; }
    int GetBandStart() const { return m_iBandStart; }
    const CJobList& GetOwnList() const { return m_OwnList; }

protected:
    static constexpr int AI_FREE = 21;

    TAreaWorkerRole() = default;
    explicit TAreaWorkerRole(std::istream& stream) : TBase(stream) {}

    // What Init does for each of them: the settler held, selectable, in the
    // position grid, without an area yet.
    void InitArea(CSettler& settler)
    {
        this->m_wOwnerId = uint16_t(settler.GetId());
        settler.SetStateFlags(EntityFlag::BOX_SELECTABLE | SettlerFlag::UNDISGUISED);
        UpdateEntityGridPos(&settler);
        m_iCentreX = 0;
        m_iCentreY = 0;
        m_iFailedBands = 0;
        m_iBandStart = 0;
    }
    // Told to stop: back on the map, selectable, on its default list, and
    // the computer player knows it is free.
    void Stop(CSettler& settler, int value)
    {
        settler.ClearStateFlags(EntityFlag::OFF_MAP);
        settler.SetStateFlags(EntityFlag::BOX_SELECTABLE);
        settler.StartDefaultJobList();
        this->m_byTaskCode = TaskCode::IDLE;
        Service<IGameSession>().OnAIEvent(AI_FREE, settler.GetPlayer(), settler.GetId(), value);
    }
    // An event the role has no use for wakes the settler unless it is
    // scheduled, with the trace when there is one (it takes the event type).
    static void WakeOnUnknownEvent(CSettler& settler, const char* format, int type)
    {
        if (settler.HasStateFlags(EntityFlag::SCHEDULED))
            return;
        if (format != nullptr)
            TraceF(format, unsigned(type));
        settler.ScheduleUpdate(1);
    }
    // A walk part: the part's cell becomes the target when it names one;
    // moved by the part's values when the role adds them.
    void WalkToTarget(CSettler& settler, bool moveByPart)
    {
        settler.m_byFrame = 1;
        if (this->m_sPartX > 0 || this->m_sPartY > 0)
            this->SetTargetXY(settler, this->m_sPartX, this->m_sPartY);
        if (moveByPart)
            this->m_iTargetPosition += this->m_sPartY * 65536 + this->m_sPartX;
        settler.SetWalkTarget(this->m_iTargetPosition, 0);
        this->m_byTaskCode = TaskCode::GO;
        settler.SetActivity(Activity::WALKING);
        this->WalkStep(settler);
    }
    void WalkOn(CSettler& settler)
    {
        settler.m_byStepRemainder = 0;
        this->WalkStep(settler);
    }
    // A WAIT part of 1 to 16 ticks, drawn.
    static void WaitAWhile(CSettler& settler)
    {
        settler.SetActivity(Activity::IDLE);
        settler.ScheduleUpdate(int((GameRandomNext() >> 16) & 15) + 1);
    }
    // The cell of a spiral entry around the settler.
    static std::pair<int, int> CellOfEntry(const CSettler& settler, int entry)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[entry];
        return {settler.GetX() + e.m_cDx, settler.GetY() + e.m_cDy};
    }

    // The own list, the current part's index in it and the area's centre
    // as stored; the index and the counters are bounded on load.
    template <class TSelf, class TVisitor>
    static void OwnListFields(TSelf& self, TVisitor& v)
    {
        v.template Sequence<uint32_t>(self.m_OwnList, FIELD.InRange(0, MOST_OWN_PARTS),
                                      [](auto& visitor, auto& part) { visitor.Object(part); });
        uint8_t index = 0;
        if constexpr (!TVisitor::LOADING)
            index = self.OwnListIndex();
        v.Field(index);
        if constexpr (TVisitor::LOADING)
        {
            v.CheckRead(self.m_OwnList.empty() ? index == 0 : index < self.m_OwnList.size());
            self.m_byLoadedIndex = index;
        }
        v.Field(self.m_iCentreX);
        v.Field(self.m_iCentreY);
    }
    template <class TSelf, class TVisitor>
    static void BandFields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_iFailedBands, FIELD.InRange(0, MAX_FAILED_BANDS + 1));
        v.Field(self.m_iBandStart, FIELD.InRange(0, CSpiralTable::ENTRY_COUNT));
    }

    // The spiral index of the best cell of the next band around the
    // settler, -1 for none: of the first 32 cells that qualify, the lowest
    // score, the first on ties.
    template <class TQualifies, class TScore>
    int SearchBand(const CSettler& settler, int bandSize, TQualifies qualifies, TScore score) const
    {
        if (m_iBandStart < 0 || m_iBandStart > INT_MAX - bandSize)
            return -1;
        const CSpiralTable& spiral = CSpiralTable::Get();
        const int end = m_iBandStart + bandSize < CSpiralTable::ENTRY_COUNT ? m_iBandStart + bandSize
                                                                            : CSpiralTable::ENTRY_COUNT;
        int best = -1;
        int64_t bestScore = 0;
        int candidates = 0;
        for (int i = m_iBandStart; i < end && candidates < MAX_CANDIDATES; ++i)
        {
            const int x = settler.GetX() + spiral[i].m_cDx;
            const int y = settler.GetY() + spiral[i].m_cDy;
            if (!qualifies(x, y))
                continue;
            ++candidates;
            const int64_t value = score(x, y);
            if (best < 0 || value < bestScore)
            {
                best = i;
                bestScore = value;
            }
        }
        return best;
    }
    // The score parts: the distance to the centre and to the settler.
    int64_t ToCentre(int x, int y) const { return Distance(x - m_iCentreX, y - m_iCentreY); }
    static int64_t ToSettler(const CSettler& settler, int x, int y)
    {
        return Distance(x - settler.GetX(), y - settler.GetY());
    }
    // In the settler's walkable sector and on the map.
    static bool IsReachable(const CSettler& settler, int x, int y)
    {
        return SettlerWorld::IsOnMap(x, y) &&
               SettlerWorld::GetWalkSector(int32_t(PackMapPos(x, y))) == SettlerWorld::GetWalkSector(settler.GetPosition());
    }
    // A failed band: the next search starts one band further out; true
    // when this was one failure too many.
    bool FailBand(int bandSize)
    {
        m_iBandStart += bandSize;
        ++m_iFailedBands;
        return m_iFailedBands > MAX_FAILED_BANDS;
    }
    // The work command's area: a new centre starts from the first band.
    void SetArea(int32_t cell)
    {
        m_iCentreX = MapPosX(uint32_t(cell));
        m_iCentreY = MapPosY(uint32_t(cell));
        m_iFailedBands = 0;
        m_iBandStart = 0;
    }
    static void StartList(CSettler& settler, int listId)
    {
        settler.SetJobList(g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(settler.GetRace(), listId) : nullptr,
                           listId);
    }

    CJobList m_OwnList;
    int32_t m_iCentreX = 0;
    int32_t m_iCentreY = 0;
    int32_t m_iFailedBands = 0;
    int32_t m_iBandStart = 0;
    uint8_t m_byLoadedIndex = 0;  // from the stored form until AfterLoad

private:
    uint8_t OwnListIndex() const
    {
        const CSettler* settler = SettlerWorld::LookUpSettler(this->m_wOwnerId);
        if (settler == nullptr || settler->GetRole() != this || settler->GetJobList() != &m_OwnList)
            return m_byLoadedIndex;
        return uint8_t(settler->GetJobPart());
    }
};
