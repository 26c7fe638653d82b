/*
 * Advances a walker through a state machine, at most one step per Walk call. A target becomes a
 * route of waypoints over the tiles, then a route of cells to the next waypoint, and Walk runs
 * states until one yields a direction or a result code. The position comes in as an argument and
 * is not changed here. Walkers can be chained into a group, whose head sends the others after it
 * and waits for them. The sectors of g_Tiling decide whether a target can be reached, the flags of
 * g_WorldManager whether the next cell can be entered.
 */
#include "Pathing/WalkingBase.h"

#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"

#include "WorldCore/WorldManager.h"
#include "Pathing/AStar64.h"
#include "Pathing/AStarTiling.h"
#include "Pathing/PathServices.h"
#include "Pathing/PathTrace.h"
#include "Pathing/Tiling.h"

namespace
{
// Limits the state changes within one Walk call, so that states which keep handing over to each
// other cannot loop for good.
constexpr int MAX_PASSES = 32;
constexpr int STALL_REPLAN = 2;
constexpr int STALL_STEP_ASIDE = 16;
constexpr int ARRIVE_STALLED_RANGE = 3;
constexpr int FOLLOW_RANGE = 2;
constexpr int SHIP_ARRIVE_RANGE = 3;
// Keeps the progress of a walker on its route below the 4096 of GOAL_CHECK: (14 + 1) << 8 is 3840.
constexpr int FAR_PROGRESS = 14;

bool IsOnMap(int32_t position)
{
    return position >= 0 && g_WorldManager.IsInside(MapPosX(uint32_t(position)), MapPosY(uint32_t(position)));
}

int CellOf(int32_t position)
{
    return g_WorldManager.GetCellIndex(MapPosX(uint32_t(position)), MapPosY(uint32_t(position)));
}

}  // namespace

CWalkingBase::CWalkingBase(int kind, uint32_t baseFlags) : m_iKind(kind), m_uBaseFlags(baseFlags) {}

CWalkingBase::~CWalkingBase() { Unlink(); }

int CWalkingBase::GetCellSector(int cell) const { return g_Tiling.GetWalkSector(cell); }

int CWalkingBase::GetCellTile(int cell) const { return g_Tiling.GetLandTile(cell); }

bool CWalkingBase::IsCellPassable(int cell) const { return !g_WorldManager.HasFlag(cell, CellFlag::BLOCKED); }

// A blocked cell counts as unoccupied, since the entity id is looked up only where the flag is
// clear. True therefore does not mean that the cell can be entered.
bool CWalkingBase::IsCellUnoccupied(int cell) const
{
    return g_WorldManager.HasFlag(cell, CellFlag::BLOCKED) || g_WorldManager.GetMovingEntityId(cell) == 0;
}

bool CWalkingBase::FindCellPath(int32_t from, int32_t to, SDirPath& dirPath)
{
    return CAStar64Normal::s_Instance.FindPath(from, to, dirPath);
}

int32_t CWalkingBase::GetWaypoint() const
{
    return m_iWalkState == WalkState::FOLLOWING || m_iWalkState == WalkState::CELL_SEARCH ? m_iCurrentWaypoint : -1;
}

// Starts a target from scratch: -1 makes the walker idle, any other negative value stops it, and a
// position begins with the tile search, even one off the map. The caller's flags are cut down to
// TARGET_MASK before the base flags are added. With BY_LEADER, m_iRequestedTarget stays as it was,
// so the walker's own request outlives the leader's orders and Walk returns to it once there is no
// leader.
void CWalkingBase::SetTarget(int32_t position, uint32_t flags)
{
    if (position < 0)
    {
        m_iTarget = position;
        m_iWalkState = position == -1 ? WalkState::IDLE : WalkState::STOPPED;
    }
    else
    {
        m_iTarget = position;
        m_iTargetCellIndex = IsOnMap(position) ? CellOf(position) : 0;
        m_iWalkState = WalkState::TILE_SEARCH;
    }
    m_iTileGoal = m_iTarget;
    m_iFollowPoint = 0;
    m_iStallCounter = 0;
    m_uWalkFlags = (flags & WalkFlag::TARGET_MASK) | m_uBaseFlags;
    if (!(flags & WalkFlag::BY_LEADER))
        m_iRequestedTarget = position;
}

// A walker with a leader only notes the request. If it is at rest, it is made idle by way of -1
// with BY_LEADER, which leaves the noted request alone. The range test depends on the order of the
// WalkState values.
void CWalkingBase::RequestTarget(int32_t position, uint32_t flags)
{
    m_iRequestedTarget = position;
    if (m_pLeader != nullptr)
    {
        if (m_iWalkState >= WalkState::STOPPED && m_iWalkState <= WalkState::STEPPING_ASIDE)
            SetTarget(-1, flags | WalkFlag::BY_LEADER);
        return;
    }
    SetTarget(position, flags);
}

// Returns the target itself when it is off the map, when the start is off the map or has no
// sector, when both share a sector, or when the search fails. Otherwise it gives the end of a
// route searched with NEAREST. That route is a local one, so the walker's own is not disturbed.
int32_t CWalkingBase::FindReachable(int32_t from, int32_t to)
{
    if (!IsOnMap(from) || !IsOnMap(to))
        return to;
    const int sector = GetCellSector(CellOf(from));
    if (sector == 0 || sector == GetCellSector(CellOf(to)))
        return to;
    SAStarPath route;
    if (AStarTiling::FindPath(from, to, route, m_uWalkFlags | TileSearch::NEAREST) == TileSearch::FAILED)
        return to;
    return route.m_iTarget;
}

int CWalkingBase::GetProgress() const
{
    switch (m_iWalkState)
    {
    case WalkState::FOLLOWING:
    {
        const bool last = m_iCurrentWaypoint == m_iTileGoal;
        int d = GetPackedDistance(last ? m_iNextCell : m_iCurrentWaypoint, m_iTarget);
        if (d > FAR_PROGRESS)
            d = FAR_PROGRESS;
        // The shifts keep the two cases apart: distances 0 to 14 give 16 to 240 on the last leg
        // and 256 to 3840 before it, so distance 3 is 64 or 1024. Bigger means farther from
        // arrival.
        return (d + 1) << (last ? 4 : 8);
    }
    case WalkState::GOAL_CHECK: return 4096;
    case WalkState::TILE_SEARCH: return 8192;
    case WalkState::CELL_SEARCH: return 16384;
    default: return m_iWalkState + 1;
    }
}

// Returns a direction or a WalkResult code for the given position. The failure counters reset here
// span one call: a first failed cell search or blocked cell gets another try, a second one is
// treated more strictly.
uint8_t CWalkingBase::Walk(int32_t position)
{
    if (m_pLeader == nullptr && m_iRequestedTarget != m_iTarget)
        SetTarget(m_iRequestedTarget, m_uWalkFlags & WalkFlag::TARGET_MASK);
    m_iCellSearchFailures = 0;
    m_iBlockedNextCell = 0;
    m_bStallCounted = false;
    // Depends on the travelling states coming after the resting ones in WalkState. The goal is
    // checked again on each such call, because the sectors may have changed since the last one.
    if (m_iWalkState >= WalkState::FOLLOWING)
    {
        m_uWalkFlags &= ~WalkFlag::STEP_ASIDE_ACTIVE;
        GoalCheck(position);
    }
    uint8_t result = WalkResult::NO_STEP;
    for (int pass = 0; pass < MAX_PASSES; ++pass)
    {
        if (RunState(position, result))
            return result;
    }
    m_iWalkState = WalkState::GOAL_CHECK;
    return WalkResult::NO_STEP;
}

// True means that result is set and Walk returns it; false asks Walk for another pass with the
// state as it is now.
bool CWalkingBase::RunState(int32_t position, uint8_t& result)
{
    switch (m_iWalkState)
    {
    case WalkState::IDLE:
        result = uint8_t(StepAside(position, 0) | WalkResult::ASIDE);
        return true;
    case WalkState::STOPPED:
        m_iWalkState = WalkState::WAITING;
        result = WalkResult::NO_ROUTE;
        return true;
    case WalkState::WAITING:
        result = uint8_t(StepAside(position, 0) | WalkResult::STOP | WalkResult::ASIDE);
        return true;
    case WalkState::ARRIVED:
        return Arrive(result);
    case WalkState::STAYING:
        result = WalkResult::ARRIVED_STAY;
        return true;
    case WalkState::STEPPING_ASIDE:
        result = uint8_t(StepAside(position, 0) | WalkResult::ARRIVED | WalkResult::ASIDE);
        return true;
    case WalkState::FOLLOWING:
        return FollowRoute(position, result);
    case WalkState::GOAL_CHECK:
        // Set before the check, because GoalCheck writes the state only to end the walk and leaves
        // it alone when the goal holds.
        m_iWalkState = WalkState::TILE_SEARCH;
        GoalCheck(position);
        if (m_iWalkState != WalkState::TILE_SEARCH)
            PathTrace("### CWalkingBase::Walk(): STATE_EX_GOAL_CHECK has changed walk state! New state %i. ###",
                      m_iWalkState);
        return false;
    case WalkState::TILE_SEARCH:
        TileSearch(position);
        return false;
    case WalkState::CELL_SEARCH:
        return CellSearch(position, result);
    default:
        // A state no walker reaches by itself (a damaged saved game): stop.
        m_iWalkState = WalkState::STOPPED;
        return false;
    }
}

// Ends the walk as ARRIVED or STOPPED, or returns with the state untouched if the walk may go on.
// With APPROACH, a distance of 1 is already arrival, and m_iTileGoal may move to a neighbour of
// the target.
void CWalkingBase::GoalCheck(int32_t position)
{
    if (!IsOnMap(position))
    {
        m_iWalkState = WalkState::STOPPED;
        return;
    }
    const int cell = CellOf(position);
    const int sector = GetCellSector(cell);
    if (sector == 0)
    {
        const uint16_t entity = g_WorldManager.HasFlag(cell, CellFlag::BLOCKED) ? 0 : g_WorldManager.GetMovingEntityId(cell);
        PathTrace("### CWalkingBase::GoalCheck(): Current sector id is 0! (%i, %i), is blocked land %i, owner %i, "
                  "sector %i, eco-sector %i, entity %i, not blocked %i. ###",
                  MapPosX(uint32_t(position)), MapPosY(uint32_t(position)),
                  g_WorldManager.HasFlag(cell, CellFlag::BLOCKED) ? 1 : 0, g_Tiling.GetCellOwner(cell),
                  int(g_Tiling.GetWalkSector(cell)), int(g_Tiling.GetEcoSector(cell)), int(entity),
                  IsCellPassable(cell) ? 1 : 0);
        m_iWalkState = WalkState::STOPPED;
        return;
    }
    const bool targetOnMap = IsOnMap(m_iTarget);
    if (m_uWalkFlags & WalkFlag::APPROACH)
    {
        if (targetOnMap && GetPackedDistance(position, m_iTarget) <= 1)
        {
            m_iWalkState = WalkState::ARRIVED;
            return;
        }
        if (targetOnMap && GetCellSector(CellOf(m_iTarget)) == sector)
        {
            m_iTileGoal = m_iTarget;
            return;
        }
        // An earlier choice of neighbour is kept while it still lies in the walker's sector, so
        // the goal does not jump from call to call.
        if (IsOnMap(m_iTileGoal) && GetCellSector(CellOf(m_iTileGoal)) == sector)
            return;
        for (int d = 0; targetOnMap && d < 6; ++d)
        {
            const int32_t next = StepPosition(m_iTarget, d);
            if (IsOnMap(next) && GetCellSector(CellOf(next)) == sector)
            {
                m_iTileGoal = next;
                return;
            }
        }
        m_iWalkState = WalkState::STOPPED;
        return;
    }
    if (position == m_iTarget)
    {
        m_iWalkState = WalkState::ARRIVED;
        return;
    }
    // With NEAREST the walk goes on, since TileSearch can put a substitute in the target's place.
    if (!(m_uWalkFlags & TileSearch::NEAREST) && (!targetOnMap || GetCellSector(CellOf(m_iTarget)) != sector))
        m_iWalkState = WalkState::STOPPED;
}

void CWalkingBase::TileSearch(int32_t position)
{
    const int found = AStarTiling::FindPath(position, m_iTileGoal, m_TileRoute, m_uWalkFlags);
    if (found == TileSearch::FAILED)
    {
        m_iWalkState = WalkState::STOPPED;
        return;
    }
    if (found < 0 && (m_uWalkFlags & TileSearch::NEAREST))
    {
        // A walker on its own takes the substitute as its requested target
        // as well: otherwise the next walk call would ask for the
        // unreachable goal again, and a walker standing on the substitute's
        // tile would be sent to another one, back and forth without ever
        // arriving. A group member keeps its own requested target for the
        // time it leaves the group.
        m_iTarget = m_TileRoute.m_iTarget;
        m_iTileGoal = m_TileRoute.m_iTarget;
        if (m_pLeader == nullptr)
            m_iRequestedTarget = m_TileRoute.m_iTarget;
        m_iTargetCellIndex = CellOf(m_iTarget);
    }
    m_iCurrentWaypoint = m_TileRoute.PopWaypoint();
    m_iWalkState = WalkState::CELL_SEARCH;
}

bool CWalkingBase::CellSearch(int32_t position, uint8_t& result)
{
    if (LeaderWaits(position))
    {
        m_iFollowPoint = -1;
        result = uint8_t(StepAside(position, 0) | WalkResult::ASIDE);
        return true;
    }
    // Skip the waypoints that lie on the walker's tile or on one linked to it.
    const int cell = CellOf(position);
    while (m_iCurrentWaypoint != m_iTileGoal)
    {
        // An incomplete route with one stored waypoint left counts as used up: the ring held only
        // part of the way, and a new tile search brings the rest.
        const bool usable = m_TileRoute.HasWaypoints() && (m_TileRoute.m_bComplete || m_TileRoute.m_iStored > 1) &&
                            IsOnMap(m_iCurrentWaypoint) &&
                            GetCellSector(cell) == GetCellSector(CellOf(m_iCurrentWaypoint));
        if (!usable)
        {
            m_iWalkState = WalkState::TILE_SEARCH;
            return false;
        }
        const int here = GetCellTile(cell);
        const int there = GetCellTile(CellOf(m_iCurrentWaypoint));
        if (here != there && !(g_Tiling.IsRealTile(uint32_t(here)) && g_Tiling.IsRealTile(uint32_t(there)) &&
                               g_Tiling.AreLinked(uint16_t(here), uint16_t(there))))
            break;
        m_iCurrentWaypoint = m_TileRoute.PopWaypoint();
    }

    // With APPROACH, m_iTileGoal can be a neighbour of the target; the last cell search still aims
    // at the target itself.
    const int32_t cellGoal = m_iCurrentWaypoint == m_iTileGoal ? m_iTarget : m_iCurrentWaypoint;
    if (!FindCellPath(position, cellGoal, m_CellRoute) || m_CellRoute.IsEmpty())
    {
        // The first failure in a Walk call goes back to check the goal, the second stops the
        // walker.
        m_iWalkState = m_iCellSearchFailures++ == 0 ? WalkState::GOAL_CHECK : WalkState::STOPPED;
        return false;
    }
    m_iNextCell = StepPosition(position, m_CellRoute.Pop());
    if (m_pPrev == nullptr && m_pNext != nullptr)
    {
        m_iFollowPoint = FindRouteEnd(m_iNextCell);
        SendFollowers(m_iFollowPoint, WalkFlag::BY_LEADER);
    }
    m_iWalkState = WalkState::FOLLOWING;
    return false;
}

bool CWalkingBase::FollowRoute(int32_t position, uint8_t& result)
{
    // CELL_SEARCH may lead back here within the same call, and that must not count as another
    // stall.
    if (!m_bStallCounted)
    {
        m_bStallCounted = true;
        ++m_iStallCounter;
        if (m_iStallCounter > STALL_STEP_ASIDE)
        {
            m_iStallCounter = 0;
            m_iWalkState = WalkState::GOAL_CHECK;
            result = uint8_t(StepAside(position, 0) | WalkResult::ASIDE);
            return true;
        }
        if (m_iStallCounter > STALL_REPLAN)
        {
            m_iWalkState = (m_uWalkFlags & WalkFlag::ARRIVE_STALLED) &&
                                   GetPackedDistance(position, m_iTarget) <= ARRIVE_STALLED_RANGE
                               ? WalkState::ARRIVED
                               : WalkState::CELL_SEARCH;
            return false;
        }
        if (FacesWalkerAhead(position))
        {
            m_iWalkState = WalkState::CELL_SEARCH;
            return false;
        }
    }

    int direction;
    if (position == m_iNextCell)
    {
        m_iStallCounter = 0;
        if (m_CellRoute.IsEmpty())
        {
            m_iWalkState = WalkState::CELL_SEARCH;
            return false;
        }
        direction = m_CellRoute.Pop();
        m_iNextCell = StepPosition(position, direction);
    }
    else
    {
        if (GetPackedDistance(position, m_iNextCell) != 1)
        {
            m_iWalkState = WalkState::CELL_SEARCH;
            return false;
        }
        // The last step has not been made yet, so its direction is given again and nothing is
        // popped from the route.
        direction = GetPackedDirection(position, m_iNextCell);
    }

    if (m_iKind == WalkKind::SHIP)
    {
        if (ShipStep(position, result))
            return true;
    }
    else if (!IsOnMap(m_iNextCell) || !IsCellPassable(CellOf(m_iNextCell)))
    {
        if (m_iBlockedNextCell++ == 0)
        {
            m_iWalkState = WalkState::CELL_SEARCH;
            return false;
        }
        PathTrace(">>>>>> CWalking::Walk(): Waypoint blocked! <<<<<<");
        m_iWalkState = WalkState::GOAL_CHECK;
        return false;
    }
    result = uint8_t(direction);
    return true;
}

// Returns true when result settles the call; false lets FollowRoute give out the direction. A ship
// stops at an impassable cell without trying another route.
bool CWalkingBase::ShipStep(int32_t position, uint8_t& result)
{
    if (!IsOnMap(m_iNextCell) || !IsCellPassable(CellOf(m_iNextCell)))
    {
        m_iWalkState = WalkState::STOPPED;
        result = WalkResult::NO_ROUTE;
        return true;
    }
    // The upper four bits of the cell's work byte: 0x53 gives 5.
    const int s = (g_WorldManager.GetTilingWorkLayer()->GetCells()[CellOf(m_iNextCell)] >> 4) & 0xF;
    if (s != 0)
        m_iWalkState = WalkState::CELL_SEARCH;
    if (s <= 2)
    {
        m_uShipWaitCounter = 0;
        return false;
    }
    if (GetPackedDistance(position, m_iTarget) <= SHIP_ARRIVE_RANGE)
    {
        m_iWalkState = WalkState::ARRIVED;
        result = WalkResult::ARRIVED_STAY;
        return true;
    }
    const bool firstContact = m_uShipWaitCounter++ == 0;
    // A value of 5 waits on first contact and passes on the next call, 8 or more waits every time,
    // and 2 or less has reset the counter above.
    if (firstContact || s >= 8)
    {
        result = WalkResult::SHIP_WAIT;
        return true;
    }
    return false;
}

// Setting the follow point to 0 switches LeaderWaits off. A head then sends its members to its
// tile goal without BY_LEADER, while a walker that was itself led here just becomes idle.
bool CWalkingBase::Arrive(uint8_t& result)
{
    m_iFollowPoint = 0;
    if (m_pPrev == nullptr && m_pNext != nullptr)
        SendFollowers(m_iTileGoal, 0);
    if (m_uWalkFlags & WalkFlag::BY_LEADER)
    {
        m_iWalkState = WalkState::IDLE;
        result = WalkResult::ARRIVED_IDLE;
        return true;
    }
    m_iWalkState = (m_uWalkFlags & WalkFlag::STAY) ? WalkState::STAYING : WalkState::STEPPING_ASIDE;
    result = WalkResult::ARRIVED_STAY;
    return true;
}

// True for two neighbours about to swap cells: one on cell 1 heading for 2, the other on 2 heading
// for 1. The other has to be FOLLOWING, because its m_iNextCell is current only then.
bool CWalkingBase::FacesWalkerAhead(int32_t position) const
{
    if (!IsOnMap(m_iNextCell) || GetPackedDistance(position, m_iNextCell) != 1)
        return false;
    const uint16_t id = g_WorldManager.GetMovingEntityId(CellOf(m_iNextCell));
    if (id == 0)
        return false;
    const CWalkingBase* other = GetWalkerOfEntity(id);
    return other != nullptr && other != this && other->m_iWalkState == WalkState::FOLLOWING &&
           other->m_iNextCell == position;
}

// Pops from a copy, so m_CellRoute stays whole. The position must be the cell where the remaining
// steps start, as m_iNextCell is once the first step has been popped.
int32_t CWalkingBase::FindRouteEnd(int32_t position) const
{
    SDirPath rest = m_CellRoute;
    while (!rest.IsEmpty())
        position = StepPosition(position, rest.Pop());
    return position;
}

// Applies to the head of a group with members. A follow point of 0 means no wait; a position makes
// the head wait only within FOLLOW_RANGE of it; -1, set by CellSearch once it waits, skips the
// distance test so that the wait lasts until enough members rest.
bool CWalkingBase::LeaderWaits(int32_t position) const
{
    if (m_pPrev != nullptr || m_pNext == nullptr || m_iFollowPoint == 0)
        return false;
    if (m_iFollowPoint != -1 && GetPackedDistance(position, m_iFollowPoint) > FOLLOW_RANGE)
        return false;
    int members = 0;
    int walking = 0;
    for (const CWalkingBase* m = m_pNext; m != nullptr; m = m->m_pNext)
    {
        ++members;
        if (m->GetProgress() > 5)
            ++walking;
    }
    // Waits while more than a quarter still walk: with 4 members, 1 walking gives 4 > 4 and the
    // head goes on, 2 give 8 > 4 and it waits.
    return walking * 4 > members;
}

// The order must match LoadMemoryState, as no field is tagged. The tile ring is written whole,
// used entries included, so that m_iLast keeps pointing at the right one.
void CWalkingBase::StoreMemoryState(IKZChunk& chunk) const
{
    chunk.WriteInt(uint32_t(m_TileRoute.m_iTarget));
    chunk.WriteInt(uint32_t(m_TileRoute.m_iCost));
    chunk.WriteInt(uint32_t(m_TileRoute.m_iPushed));
    chunk.WriteInt(uint32_t(m_TileRoute.m_iStored));
    chunk.WriteInt(uint32_t(m_TileRoute.m_iLast));
    for (const int32_t waypoint : m_TileRoute.m_aiRing)
        chunk.WriteInt(uint32_t(waypoint));
    chunk.WriteInt(m_TileRoute.m_bComplete);
    chunk.WriteInt(m_CellRoute.m_byCount);
    chunk.WriteInt(m_CellRoute.m_byLast);
    chunk.Write(m_CellRoute.m_abyDirs, sizeof m_CellRoute.m_abyDirs);
    chunk.WriteInt(uint32_t(m_iCellSearchFailures));
    chunk.WriteInt(uint32_t(m_iBlockedNextCell));
    chunk.WriteInt(m_bStallCounted ? 1 : 0);
}

// Reads into locals and assigns them after the last check, so a throw leaves the walker's routes
// and counters unchanged.
void CWalkingBase::LoadMemoryState(IKZChunk& chunk)
{
    SAStarPath tiles;
    tiles.m_iTarget = int32_t(chunk.ReadInt());
    tiles.m_iCost = int32_t(chunk.ReadInt());
    tiles.m_iPushed = int32_t(chunk.ReadIntInRange(0, 0x7FFFFFFF));
    tiles.m_iStored = int32_t(chunk.ReadIntInRange(0, SAStarPath::RING_SIZE));
    tiles.m_iLast = int32_t(chunk.ReadIntInRange(0, SAStarPath::RING_MASK));
    for (int32_t& waypoint : tiles.m_aiRing)
        waypoint = int32_t(chunk.ReadInt());
    tiles.m_bComplete = uint8_t(chunk.ReadIntInRange(0, 1));
    SDirPath cells;
    // Count and last index are held within the ring. The check of the directions goes back from
    // m_byLast and wraps by the mask, so after entry 0 comes RING_MASK; bytes outside the counted
    // steps are not checked.
    cells.m_byCount = uint8_t(chunk.ReadIntInRange(0, SDirPath::RING_SIZE));
    cells.m_byLast = uint8_t(chunk.ReadIntInRange(0, SDirPath::RING_MASK));
    chunk.Read(cells.m_abyDirs, sizeof cells.m_abyDirs);
    // The counters go up by one: one below the largest number at the most.
    const int failures = int(chunk.ReadIntInRange(0, 0x7FFFFFFE));
    const int blocked = int(chunk.ReadIntInRange(0, 0x7FFFFFFE));
    const bool stallCounted = chunk.ReadIntInRange(0, 1) != 0;
    // The cells of the route are steps in one of the six directions, which
    // index the step tables. (The tile route's positions may lie beside
    // the map, as a tile's own position does: the walk checks each before
    // it reads a cell of it.)
    for (int k = 0; k < cells.m_byCount; ++k)
        if (cells.m_abyDirs[(cells.m_byLast - k) & SDirPath::RING_MASK] >= 6)
            throw CKZInvalidMapException();
    m_TileRoute = tiles;
    m_CellRoute = cells;
    m_iCellSearchFailures = failures;
    m_iBlockedNextCell = blocked;
    m_bStallCounted = stallCounted;
}
