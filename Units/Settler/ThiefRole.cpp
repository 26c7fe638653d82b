/*
 * Drives a settler that steals goods: a command event picks a job list, TakeJob starts each part
 * of it, LogicUpdateJob carries the part out and NextJobPart moves on until the list ends.
 * FindStealTarget reserves a good and links the pile under ROBBED_PILE; that link must last until
 * the pick-up, where the good becomes the carried one and the request is completed.
 * m_iTargetPosition holds where the thief is sent and m_iSavedPosition the home point it carries
 * goods back to. Alongside the jobs, LogicUpdate repeats the disguise check at the interval that
 * check returns.
 */
#include "Units/Settler/ThiefRole.h"

#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "Pathing/WalkingBase.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/SettlerWorld.h"
#include "Units/Settler/WorkerRole.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

namespace
{
namespace Task = TaskCode;

constexpr int COMMAND_GO_TO = 13;
constexpr uint32_t COMMAND_PATROL = 0x01;
constexpr uint32_t COMMAND_QUEUE = 0x02;
constexpr uint32_t COMMAND_DESTINATION = 0x04;
constexpr uint32_t PILE_LOCKED = 0x10;
constexpr uint32_t WALK_TO_PILE = 0x1000;
constexpr int ROBBED_PILE = 2;
constexpr int AI_FREE = 21;

int PosX(int32_t position) { return MapPosX(uint32_t(position)); }
int PosY(int32_t position) { return MapPosY(uint32_t(position)); }
uint32_t Now() { return g_pGameInfoRecord != nullptr ? g_pGameInfoRecord->m_uTick : 0; }
}  // namespace

CThiefRole::CThiefRole(std::istream& stream)
    : TPersistentRole(stream)
{
    LoadOwnFields(stream);
}

// The settler's current part counts only while this role is still its role and it runs on this
// role's own list; otherwise the index read from the stream is handed on.
uint8_t CThiefRole::OwnListIndex() const
{
    const CSettler* settler = SettlerWorld::LookUpSettler(m_wOwnerId);
    if (settler == nullptr || settler->GetRole() != this || settler->GetJobList() != &m_OwnList)
        return m_byLoadedIndex;
    return uint8_t(settler->GetJobPart());
}

// The carried good is mirrored in m_byEntityValue, so both must change together; going through
// here keeps them equal.
void CThiefRole::SetCarried(uint8_t good)
{
    m_byCarriedGood = good;
    m_byEntityValue = good;
}

void CThiefRole::AfterLoad(CSettler& settler)
{
    UpdateEntityGridPos(&settler);
    // The loaded index must be used before it is cleared below. An empty list leaves the settler's
    // job list untouched.
    if (!m_OwnList.empty())
        settler.SetOwnJobList(&m_OwnList, m_byLoadedIndex);
    m_byLoadedIndex = 0;
    // Zero makes the first LogicUpdate check the disguise at once, since the stream does not keep
    // this tick.
    m_uNextCheck = 0;
    m_byEntityValue = m_byCarriedGood;
}

std::unique_ptr<CWalking> CThiefRole::CreateWalker(CSettler& settler)
{
    return CreateWalking(WalkKind::NORMAL, settler.GetPlayer());
}

void CThiefRole::Init(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    settler.SetStateFlags(EntityFlag::BOX_SELECTABLE | SettlerFlag::UNDISGUISED);
    UpdateEntityGridPos(&settler);
    m_uNextCheck = 0;
    SetCarried(0);
    m_iSavedPosition = settler.GetPosition();
}

bool CThiefRole::IsAllianceLand(const CSettler& settler, int32_t position)
{
    if (!SettlerWorld::IsOnMap(PosX(position), PosY(position)))
        return false;
    return SettlerWorld::GetCellOwner(position) == GetPlayerTeam(settler.GetPlayer());
}

// Puts the good down as one unit where the thief stands. With nothing carried it drops nothing, so
// callers need not test first.
void CThiefRole::DropCarried(CSettler& settler)
{
    if (m_byCarriedGood != 0)
        g_cPileMgr.DropGoods(settler.GetX(), settler.GetY(), m_byCarriedGood, 1);
    SetCarried(0);
}

// The good is dropped before the base class releases the settler, while its position is still the
// one to drop at. The reason passed in is ignored and -1 goes to the base.
bool CThiefRole::Release(CSettler& settler, int)
{
    DropCarried(settler);
    ISettlerRole::Release(settler, -1);
    return false;
}

void CThiefRole::StartList(CSettler& settler, int listId)
{
    settler.SetJobList(g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(settler.GetRace(), listId) : nullptr, listId);
}

void CThiefRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case SettlerEvent::STOP:
        BecomeFree(settler, arg[1]);
        return;
    case SettlerEvent::VOIDED:
        settler.ScheduleUpdate(1);
        return;
    case SettlerEvent::COMMAND:
    {
        if (arg[0] != COMMAND_GO_TO)
            return;
        if ((uint32_t(arg[1]) & (COMMAND_PATROL | COMMAND_QUEUE)) != 0)
        {
            SettlerTrace("ThiefRole: GOTO with either FLAG_QUEUE or FLAG_PATROUILLE got. Ignored!");
            return;
        }
        if (!SettlerWorld::IsOnMap(PosX(arg[2]), PosY(arg[2])))
            return;
        // A new order gives up the pile linked for the previous one, before boarding or a new list
        // can begin. Orders refused above leave that link alone.
        ReleaseLink(settler, ROBBED_PILE, false);
        if (TryBoardFerry(settler, event))
            return;
        // The home point moves only on alliance land: the target is set
        // alone, for setting it with the base's helper would move the home
        // point too, and a good stolen abroad would be put down where it
        // was taken.
        if (IsAllianceLand(settler, settler.GetPosition()) || m_iSavedPosition == 0)
            m_iSavedPosition = settler.GetPosition();
        m_iTargetPosition = arg[2];
        // Picks the list by order and load. A plain destination order just walks, full or empty.
        // Otherwise a thief sent to alliance land puts its good down there if it has one, and one
        // sent elsewhere first drops what it holds, so that its hands are free to steal.
        int list = LIST_GET_GOOD;
        if ((uint32_t(arg[1]) & COMMAND_DESTINATION) != 0)
            list = m_byCarriedGood != 0 ? LIST_GO_FULL : LIST_GO_EMPTY;
        else if (IsAllianceLand(settler, arg[2]))
            list = m_byCarriedGood != 0 ? LIST_PUT_DOWN : LIST_GET_GOOD;
        else
            DropCarried(settler);
        StartList(settler, list);
        return;
    }
    case SettlerEvent::BOARD_VEHICLE:
        // A thief goes to any vehicle that gives it a place; the ferry that
        // calls it has made sure it is in service.
        BoardVehicle(settler, arg[1], BoardingCheck::ANY_VEHICLE);
        return;
    case SettlerEvent::LEAVE_VEHICLE:
        PlaceOffVehicle(settler, arg[2]);
        settler.StartDefaultJobList();
        Service<IGameSession>().OnAIEvent(AI_FREE, settler.GetPlayer(), settler.GetId(), m_wHomeBuilding);
        return;
    default:
        if (settler.HasStateFlags(EntityFlag::SCHEDULED))
            return;
        SettlerTrace("ConvertEventIntoGoal ThiefRole - unknown event %u", unsigned(event.m_iType));
        settler.ScheduleUpdate(1);
        return;
    }
}

// Searches the first 16 spiral entries around the thief's present position, not around the ordered
// target, and takes the first pile that grants the request. On success the link and
// m_iTargetPosition are set; on failure both stay unchanged.
bool CThiefRole::FindStealTarget(CSettler& settler)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int player = settler.GetPlayer();
    for (int i = 0; i < STEAL_SEARCH_ENTRIES; ++i)
    {
        const int x = settler.GetX() + spiral[i].m_cDx;
        const int y = settler.GetY() + spiral[i].m_cDy;
        if (!SettlerWorld::IsOnMap(x, y))
            continue;
        const int32_t position = int32_t(PackMapPos(x, y));
        const int owner = SettlerWorld::GetCellOwner(position);
        const bool foreign = GetPlayerTeam(owner) != GetPlayerTeam(player);
        // Land of an ally is passed over altogether. On the player's own land the test below
        // admits only piles of the ANYWHERE kind, while on foreign land the kind does not matter.
        if (owner != player && !foreign)
            continue;
        CPile* pile = PileMgr::GetPile(g_WorldManager.GetPileAt(x, y));
        if (pile == nullptr || (!foreign && pile->GetRoleKind() != PileKind::ANYWHERE) || pile->HasStateFlags(PILE_LOCKED) ||
            !pile->HasUnreservedGoods())
            continue;
        // The reservation can still be refused, and then the search goes on. The link is stored
        // only for a granted request, as LogicUpdateJob later completes it through that link.
        if (!pile->RequestPickup(settler.GetId(), 1, ROBBED_PILE))
            continue;
        SetLink(ROBBED_PILE, pile->GetId());
        m_iTargetPosition = position;
        return true;
    }
    return false;
}

void CThiefRole::Walk(CSettler& settler, uint32_t flags)
{
    // The job part's offset is added to the stored target itself, so a second call would add it
    // again: target (100, 50) with offset (1, -1) becomes (101, 49). TakeJob clears the offset
    // before walking to a pile so that the thief ends on the pile's own position.
    m_iTargetPosition = int32_t(PackMapPos(PosX(m_iTargetPosition) + m_sPartX, PosY(m_iTargetPosition) + m_sPartY));
    settler.SetWalkTarget(m_iTargetPosition, flags);
    m_byTaskCode = Task::GO;
    settler.SetActivity(Activity::WALKING);
    m_byStepResult = STEP_WAITING_EVENTS;
    settler.ScheduleUpdate(1);
}

void CThiefRole::TakeJob(CSettler& settler)
{
    // An interrupted walk to a position is resumed first; the current part is not started in that
    // case.
    if (ResumeGoToPos(settler))
        return;
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    CopyJobPart(settler, *part);
    // The list names the empty-handed walk, so a loaded thief has it exchanged for the carrying
    // one here, after the part has been copied.
    if (m_byCarriedGood != 0 && settler.m_wAnimation == uint16_t(WALK))
        settler.m_wAnimation = uint16_t(WALK_WITH_GOOD);
    switch (m_byTaskCode)
    {
    case Task::GO_TO_TARGET:
        // With HOME_LINKED set the thief walks to the stored target as it is. Without it, it looks
        // for a pile from where it stands now, and waits if none can be reserved.
        if (settler.HasStateFlags(SettlerFlag::HOME_LINKED))
        {
            settler.SetWalkTarget(m_iTargetPosition, 0);
            m_byTaskCode = Task::GO;
            settler.SetActivity(Activity::WALKING);
            WalkStep(settler);
            return;
        }
        if (FindStealTarget(settler))
        {
            m_sPartX = 0;
            m_sPartY = 0;
            Walk(settler, WALK_TO_PILE);
            return;
        }
        m_byTaskCode = Task::WAIT;
        settler.ScheduleUpdate(1);
        return;
    case Task::GO_HOME:
        settler.SetWalkTarget(m_iSavedPosition, 0);
        m_byTaskCode = Task::GO;
        settler.SetActivity(Activity::WALKING);
        WalkStep(settler);
        return;
    case Task::WAIT:
        settler.SetActivity(Activity::IDLE);
        settler.ScheduleUpdate(1);
        return;
    case Task::PUT_GOOD:
        settler.SetActivity(Activity::WORKING);
        // Putting down plays the frames backwards: it starts on the last one, and UpdateJob counts
        // down to 0. With 12 frames it starts at 11, and 3 elapsed ticks bring it to 8.
        settler.m_byFrame = uint8_t(m_byFrameCount - 1);
        StartHalfSteps();
        // The first half runs until the good changes hands. At least one tick is scheduled, so a
        // countdown of 0 or 1 still gets its update.
        settler.ScheduleUpdate(std::max(m_cCountdown / 2, 1));
        return;
    case Task::GET_GOOD:
    {
        // The pile may have vanished during the walk; the thief then gives up the job through
        // Release instead of reaching for nothing.
        const IEntity* pile = SettlerWorld::LookUp(GetLink(ROBBED_PILE), EntityKind::PILE);
        if (pile == nullptr)
        {
            Release(settler, -1);
            return;
        }
        settler.m_byDirection = uint8_t(GetDirection(pile->GetX() - settler.GetX(), pile->GetY() - settler.GetY()));
        settler.SetActivity(Activity::WORKING);
        StartHalfSteps();
        settler.ScheduleUpdate(std::max(m_cCountdown / 2 - 1, 1));
        return;
    }
    case Task::CHECKIN:
        if (m_wHomeBuilding != 0)
            Service<IVehicleService>().OnPassengerArrived(m_wHomeBuilding, settler.GetId());
        return;
    default:
        SettlerTrace("ThiefRole - TakeJob unknown task");
        return;
    }
}

void CThiefRole::LogicUpdate(CSettler& settler)
{
    const uint32_t now = Now();
    // UpdateDisguise returns the number of ticks to the next check, so a result of 10 at tick 200
    // makes the next one due at 210.
    if (now >= m_uNextCheck)
        m_uNextCheck = now + uint32_t(UpdateDisguise(settler));
    ISettlerRole::LogicUpdate(settler);
}

void CThiefRole::LogicUpdateJob(CSettler& settler)
{
    switch (m_byTaskCode)
    {
    case Task::GO:
        settler.m_byStepRemainder = 0;
        WalkStep(settler);
        return;
    case Task::PUT_GOOD:
        // NextHalfStep tells whether another half is to come. The good is put down between the
        // halves, and when none is left the list moves on.
        if (!NextHalfStep())
        {
            NextJobPart(settler);
            return;
        }
        DropCarried(settler);
        settler.ScheduleUpdate(std::max(HalfStep() - 1, 1));
        return;
    case Task::GET_GOOD:
    {
        if (!NextHalfStep())
        {
            NextJobPart(settler);
            return;
        }
        const int pileId = GetLink(ROBBED_PILE);
        // The pile is looked up again because it may have gone since TakeJob started the part.
        const IEntity* pile = SettlerWorld::LookUp(pileId, EntityKind::PILE);
        if (pile == nullptr)
        {
            Release(settler, -1);
            return;
        }
        // The good's type is read while the request is still open. The link is cleared before the
        // request is completed, so a later order finds no finished reservation to release.
        SetCarried(uint8_t(pile->GetGoodType()));
        SetLink(ROBBED_PILE, 0);
        if (CPile* robbed = PileMgr::GetPile(pileId))
            robbed->CompleteRequest(settler.GetId());
        settler.ScheduleUpdate(HalfStep());
        return;
    }
    default:
        SettlerTrace("Thief role wrong task in LogicUpdate");
        return;
    }
}

void CThiefRole::UpdateJob(CSettler& settler)
{
    const int elapsed = std::max<int>(m_wElapsedTicks, 0);
    // Both directions are clamped, so a long gap between updates stops at frame 0 or at the last
    // frame and cannot wrap the byte.
    if (m_byTaskCode == Task::PUT_GOOD)
        settler.m_byFrame = uint8_t(std::max(int(settler.m_byFrame) - elapsed, 0));
    else if (m_byTaskCode == Task::GET_GOOD)
        settler.m_byFrame = uint8_t(std::min(int(settler.m_byFrame) + elapsed, int(m_byFrameCount) - 1));
}

void CThiefRole::NextJobPart(CSettler& settler)
{
    const CJobList* list = settler.GetJobList();
    const int next = settler.GetJobPart() + 1;
    // The list does not repeat: after its last part, or without a list, the thief waits for the
    // next event.
    if (list == nullptr || next >= int(list->size()))
    {
        m_byTaskCode = Task::WAIT;
        settler.ScheduleUpdate(1);
        return;
    }
    settler.SetJobPart(next);
    TakeJob(settler);
}
