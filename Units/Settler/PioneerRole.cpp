/*
 * Runs a pioneer who takes land cell by cell around a work point. A go-to command sets that point
 * and starts the work list; FindNextCell then picks and reserves a cell, he walks there, checks it
 * again on arrival, and ClaimCell makes it his player's. TakeJob starts each part and
 * LogicUpdateJob ends it, moving through the list with NextJobPart and SkipPart. The reservation
 * is a flag on the map cell, found again through m_iTargetPosition, so the target has to be
 * released before it is replaced or the role goes away. m_wHomeBuilding serves as the id of the
 * vehicle he boards.
 */
#include "Units/Settler/PioneerRole.h"

#include <algorithm>
#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "Pathing/Tiling.h"
#include "Pathing/WalkingBase.h"
#include "WorldCore/IGameMessages.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerWorld.h"
#include "Units/Settler/WorkerRole.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"

namespace
{
namespace Task = TaskCode;

constexpr int COMMAND_GO_TO = 13;
constexpr uint32_t COMMAND_DESTINATION = 0x04;
// Set while the pioneer walks to a vehicle: it arrives where it stalls.
constexpr uint32_t ROUGH_WALK = 0x100000;
// Cells no pioneer claims: blocked, building ground, site ground, water edge.
constexpr uint8_t UNCLAIMABLE_CELL = 0x01 | 0x08 | 0x10 | 0x80;
// Tested in the render layer's graphics byte, not in the cell flags, where the same bit has
// another meaning and is part of UNCLAIMABLE_CELL.
constexpr uint8_t TERRITORY_BORDER = 0x80;
constexpr int AI_FREE = 21;

int PosX(int32_t position) { return MapPosX(uint32_t(position)); }
int PosY(int32_t position) { return MapPosY(uint32_t(position)); }
}  // namespace

template <class TSelf, class TVisitor>
void CPioneerRole::Fields(TSelf& self, TVisitor& v)
{
    v.Field(self.m_iWorkX);
    v.Field(self.m_iWorkY);
    v.Field(self.m_iFailures, FIELD.InRange(0, 0x7FFFFFFF));
    // The start may equal ENTRY_COUNT, because TakeJob caps it there after failed searches;
    // FindNextCell then has no entries left to look at.
    v.Field(self.m_iScanStart, FIELD.InRange(0, CSpiralTable::ENTRY_COUNT));
    v.template Sequence<uint32_t>(self.m_OwnList, FIELD.InRange(0, 255), [](auto& visitor, auto& part) { visitor.Object(part); });
    uint8_t index = 0;
    if constexpr (!TVisitor::LOADING)
        index = self.OwnListIndex();
    v.Field(index);
    if constexpr (TVisitor::LOADING)
    {
        // An index into an empty list must be 0, and otherwise it must lie inside the list. It
        // waits in m_byLoadedIndex until AfterLoad has a settler to give the list to.
        v.CheckRead(self.m_OwnList.empty() ? index == 0 : index < self.m_OwnList.size());
        self.m_byLoadedIndex = index;
    }
}

CPioneerRole::CPioneerRole(std::istream& stream)
    : TPersistentRole(stream)
{
    LoadOwnFields(stream);
}

CPioneerRole::~CPioneerRole()
{
    // Without this the cell would stay reserved and the strict test would refuse it to other
    // pioneers.
    ReleaseTargetCell();
    if (m_wHomeBuilding != 0 && SettlerWorld::LookUp(m_wHomeBuilding, EntityKind::VEHICLE | EntityKind::SHIP) != nullptr)
        Service<IVehicleService>().RemovePassenger(m_wHomeBuilding, m_wOwnerId);
}

uint8_t CPioneerRole::OwnListIndex() const
{
    const CSettler* settler = SettlerWorld::LookUpSettler(m_wOwnerId);
    // The settler's part number belongs to m_OwnList only while he has this very role and works
    // that very list. In other cases the loaded index is returned: the value read until AfterLoad
    // has used it, 0 afterwards.
    if (settler == nullptr || settler->GetRole() != this || settler->GetJobList() != &m_OwnList)
        return m_byLoadedIndex;
    return uint8_t(settler->GetJobPart());
}

void CPioneerRole::AfterLoad(CSettler& settler)
{
    UpdateEntityGridPos(&settler);
    if (!m_OwnList.empty())
        settler.SetOwnJobList(&m_OwnList, m_byLoadedIndex);
    m_byLoadedIndex = 0;
}

std::unique_ptr<CWalking> CPioneerRole::CreateWalker(CSettler& settler)
{
    return CreateWalking(WalkKind::NORMAL, settler.GetPlayer());
}

void CPioneerRole::Init(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    settler.SetStateFlags(EntityFlag::BOX_SELECTABLE | SettlerFlag::UNDISGUISED);
    UpdateEntityGridPos(&settler);
}

// Gives a squared distance, good for comparing but not a count of cells. Each step in y also
// shifts half a cell in x, hence 2 * dx - dy, and 7569 is 87 squared. The steps (1, 0), (0, 1) and
// (1, 1) give 10000, 10069 and 10069, while (-1, 1) gives 30069. The 64-bit type keeps the squares
// from overflowing.
int64_t CPioneerRole::HexDistance(int ax, int ay, int bx, int by)
{
    const int64_t dx = int64_t(ax) - bx;
    const int64_t dy = int64_t(ay) - by;
    const int64_t slant = (2 * dx - dy) * 50;
    return dy * dy * 7569 + slant * slant;
}

// The strict form is for choosing a cell: it also refuses reserved cells and those with a moving
// entity on them. On arrival the loose form is needed, since he stands on the cell himself and it
// carries his own reservation.
bool CPioneerRole::IsClaimable(int x, int y, const CSettler& settler, bool strict)
{
    if (!SettlerWorld::IsOnMap(settler.GetX(), settler.GetY()) || !SettlerWorld::IsOnMap(x, y))
        return false;
    const int32_t position = int32_t(PackMapPos(x, y));
    // A cell in another walk sector than his own is refused.
    if (SettlerWorld::GetWalkSector(position) != SettlerWorld::GetWalkSector(settler.GetPosition()))
        return false;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    const uint8_t refused = strict ? uint8_t(UNCLAIMABLE_CELL | RESERVED_CELL) : UNCLAIMABLE_CELL;
    if ((g_WorldManager.GetFlags(cell) & refused) != 0 || (strict && g_WorldManager.GetMovingEntityId(cell) != 0))
        return false;
    const int owner = SettlerWorld::GetCellOwner(position);
    if (owner == 0)
        return true;
    if (GetPlayerTeam(owner) == GetPlayerTeam(settler.GetPlayer()))
        return false;
    // Land of another team can be taken only at its border; inner cells are refused until the
    // border has moved to them.
    return ((*g_WorldManager.GetRenderLayer())[size_t(cell)].m_byGfxInfo & TERRITORY_BORDER) != 0;
}

// Looks at one window of the spiral around him, from m_iScanStart, and keeps the claimable cell
// with the lowest score. On success the cell is reserved and becomes the target; on failure no
// state changes, and TakeJob moves the window on.
bool CPioneerRole::FindNextCell(CSettler& settler)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int sx = settler.GetX();
    const int sy = settler.GetY();
    int best = -1;
    int64_t bestScore = 0;
    int candidates = 0;
    const int end = std::min(m_iScanStart + SCAN_ENTRIES, CSpiralTable::ENTRY_COUNT);
    for (int i = m_iScanStart; i < end && candidates < MAX_CANDIDATES; ++i)
    {
        const int x = sx + spiral[i].m_cDx;
        const int y = sy + spiral[i].m_cDy;
        if (!SettlerWorld::IsOnMap(x, y))
            return false;
        if (!IsClaimable(x, y, settler, true))
            continue;
        ++candidates;
        // Nearness to him weighs three times as much as nearness to the work point. With the work
        // point 4 cells away along x, the cell 1 step towards it scores 30000 + 90000, the one 2
        // steps towards it 120000 + 40000, and the one 1 step away from it 30000 + 250000, so the
        // first wins. On equal scores the earlier spiral entry stays.
        const int64_t score = 3 * HexDistance(x, y, sx, sy) + HexDistance(x, y, m_iWorkX, m_iWorkY);
        if (best < 0 || score < bestScore)
        {
            best = i;
            bestScore = score;
        }
    }
    if (best < 0)
        return false;
    const int x = sx + spiral[best].m_cDx;
    const int y = sy + spiral[best].m_cDy;
    g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(x, y), RESERVED_CELL);
    m_iTargetPosition = int32_t(PackMapPos(x, y));
    m_iFailures = 0;
    // Brings the next search back close to him after the window had moved outwards: a start of 200
    // becomes 2.
    m_iScanStart %= 6;
    return true;
}

void CPioneerRole::ReleaseTargetCell()
{
    const int x = PosX(m_iTargetPosition);
    const int y = PosY(m_iTargetPosition);
    // Position 0 stands for no target. Setting it below makes a second call do nothing.
    if (m_iTargetPosition == 0 || !SettlerWorld::IsOnMap(x, y))
        return;
    g_WorldManager.ClearFlag(g_WorldManager.GetCellIndex(x, y), RESERVED_CELL);
    m_iTargetPosition = 0;
}

void CPioneerRole::StartBoardingWalk(CSettler& settler, int32_t boarding)
{
    ReleaseTargetCell();
    SetTargetPos(settler, boarding);
    // The flag has to be set before the list starts, because TakeJob reads and clears it when it
    // takes a part.
    settler.SetStateFlags(ROUGH_WALK);
    settler.StartTypeJobList(0);
}

void CPioneerRole::ClaimCell(CSettler& settler)
{
    const int x = settler.GetX();
    const int y = settler.GetY();
    if (!SettlerWorld::IsOnMap(x, y))
        return;
    // The old owner must be read before SetCellOwner replaces him. The warning is shown only if
    // the land belonged to the local player and went to another team.
    const int owner = SettlerWorld::GetCellOwner(settler.GetPosition());
    if (owner != 0 && owner == LocalPlayer && GetPlayerTeam(owner) != GetPlayerTeam(settler.GetPlayer()))
        Service<IGameMessages>().ShowWarningMessageAt(TEXT_LAND_TAKEN, settler.GetPlayer(), x, y);
    g_Tiling.SetCellOwner(x, y, settler.GetPlayer());
    g_WorldManager.ClearFlag(g_WorldManager.GetCellIndex(x, y), RESERVED_CELL);
}

void CPioneerRole::StartList(CSettler& settler, int listId)
{
    settler.SetJobList(g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(settler.GetRace(), listId) : nullptr, listId);
}

void CPioneerRole::SkipPart(CSettler& settler)
{
    // May leave the index past the last part, so NextJobPart has to follow. On part 3 of 5 this
    // sets 4, and NextJobPart then reckons 5 and wraps to part 0.
    settler.SetJobPart(settler.GetJobPart() + 1);
}

void CPioneerRole::NextJobPart(CSettler& settler)
{
    const CJobList* list = settler.GetJobList();
    if (list == nullptr)
        return;
    const int part = settler.GetJobPart() + 1;
    settler.SetJobPart(part >= int(list->size()) ? 0 : part);
    TakeJob(settler);
}

void CPioneerRole::Walk(CSettler& settler, uint32_t flags)
{
    settler.m_byFrame = 1;
    settler.SetWalkTarget(m_iTargetPosition, flags);
    // From now on updates arrive as GO, which makes LogicUpdateJob take the next step. The copied
    // task code is lost here, so the caller works out the flags first.
    m_byTaskCode = Task::GO;
    settler.SetActivity(Activity::WALKING);
    WalkStep(settler);
}

void CPioneerRole::TakeJob(CSettler& settler)
{
    // Read before it is cleared, so that the rough walk holds for this one call and does not leak
    // into later parts.
    const bool rough = settler.HasStateFlags(ROUGH_WALK);
    settler.ClearStateFlags(ROUGH_WALK);
    if (ResumeGoToPos(settler))
        return;
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    CopyJobPart(settler, *part);
    switch (m_byTaskCode)
    {
    case Task::GO_TO_TARGET:
    case Task::GO_TO_TARGET_ROUGHLY:
        Walk(settler, rough || m_byTaskCode == Task::GO_TO_TARGET_ROUGHLY ? WalkFlag::ARRIVE_STALLED : 0);
        return;
    case Task::RESOURCE_GATHERING:
        if (FindNextCell(settler))
        {
            NextJobPart(settler);
            return;
        }
        ++m_iFailures;
        // Each failure moves the window one length outwards: entries from 0 on first, then from
        // SCAN_ENTRIES on, up to the end of the table. After more than MAX_FAILURES in a row he
        // gives up and goes idle; a found cell or a new work command sets the count back to 0.
        m_iScanStart = std::min(m_iScanStart + SCAN_ENTRIES, int32_t(CSpiralTable::ENTRY_COUNT));
        if (m_iFailures > MAX_FAILURES)
        {
            settler.StartDefaultJobList();
            return;
        }
        settler.ScheduleUpdate(1);
        return;
    case Task::WORK:
        settler.SetActivity(Activity::WORKING);
        settler.ScheduleUpdate(m_cCountdown);
        return;
    case Task::WAIT:
        settler.SetActivity(Activity::IDLE);
        settler.ScheduleUpdate(1);
        return;
    case Task::SEARCH:
        // The cell may have been taken or blocked while he walked, so it is tested again. If it
        // fails, the reservation is given back and the part after this one is skipped.
        if (IsClaimable(settler.GetX(), settler.GetY(), settler, false))
        {
            settler.SetActivity(Activity::WORKING);
            settler.ScheduleUpdate(m_cCountdown);
            return;
        }
        ReleaseTargetCell();
        SkipPart(settler);
        NextJobPart(settler);
        return;
    case Task::CHECKIN:
        if (m_wHomeBuilding != 0)
            Service<IVehicleService>().OnPassengerArrived(m_wHomeBuilding, settler.GetId());
        return;
    default:
        settler.ScheduleUpdate(1);
        return;
    }
}

void CPioneerRole::LogicUpdateJob(CSettler& settler)
{
    switch (m_byTaskCode)
    {
    case Task::GO:
        settler.m_byStepRemainder = 0;
        WalkStep(settler);
        return;
    case Task::RESOURCE_GATHERING:
        // NextJobPart adds 1, so after a failed search the list goes on with part 1, not part 0.
        settler.SetJobPart(0);
        NextJobPart(settler);
        return;
    case Task::WORK:
        ClaimCell(settler);
        SkipPart(settler);
        NextJobPart(settler);
        return;
    case Task::SEARCH:
        NextJobPart(settler);
        return;
    default:
        return;
    }
}

void CPioneerRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case SettlerEvent::STOP:
        BecomeFree(settler, arg[1]);
        return;
    case SettlerEvent::VOIDED:
        settler.SetStateFlags(EntityFlag::BOX_SELECTABLE);
        Release(settler, arg[2]);
        return;
    case SettlerEvent::COMMAND:
        // Runs before the command is even looked at, so a command that is then ignored or turns
        // into boarding has also given up the reserved cell.
        ReleaseTargetCell();
        if (arg[0] != COMMAND_GO_TO || TryBoardFerry(settler, event) || !SettlerWorld::IsOnMap(PosX(arg[2]), PosY(arg[2])))
            return;
        m_iTargetPosition = arg[2];
        // With this bit he just walks to the position. Without it the position becomes the work
        // point, and failures and scan start begin again at 0.
        if ((uint32_t(arg[1]) & COMMAND_DESTINATION) != 0)
        {
            StartList(settler, LIST_FORCE_WALK);
            return;
        }
        m_iWorkX = PosX(arg[2]);
        m_iWorkY = PosY(arg[2]);
        m_iFailures = 0;
        m_iScanStart = 0;
        StartList(settler, LIST_WORK);
        return;
    case SettlerEvent::BOARD_VEHICLE:
        BoardVehicle(settler, arg[1]);
        return;
    case SettlerEvent::LEAVE_VEHICLE:
        PlaceOffVehicle(settler, arg[2]);
        settler.StartDefaultJobList();
        Service<IGameSession>().OnAIEvent(AI_FREE, settler.GetPlayer(), settler.GetId(), m_wHomeBuilding);
        return;
    default:
        if (!settler.HasStateFlags(EntityFlag::SCHEDULED))
            settler.ScheduleUpdate(1);
        return;
    }
}
