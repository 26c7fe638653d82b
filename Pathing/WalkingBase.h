#pragma once
// The shared walker: it follows the tile route (up to 16 waypoints) and,
// between waypoints, the cell route (up to 16 directions), notices blocked
// cells and stalls, plans again, checks that the goal is still reachable,
// steps aside when it has arrived or must wait, and keeps a group of
// followers behind a leader. The kinds (people, workers, vehicles, ships)
// override passability, sectors, stepping aside and the cell search.

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "WorldCore/Walking.h"

class IKZChunk;
#include "Pathing/AStarPath.h"
#include "Pathing/DirPath.h"

namespace WalkKind
{
constexpr int NORMAL = 0;
constexpr int WORKER = 1;
constexpr int CATAPULT = 3;
constexpr int SHIP = 4;
}  // namespace WalkKind

namespace WalkState
{
constexpr int IDLE = 0;
constexpr int STOPPED = 1;        // no route; reported once, then waiting
constexpr int WAITING = 2;
constexpr int ARRIVED = 3;        // transient
constexpr int STAYING = 4;
constexpr int STEPPING_ASIDE = 5;
constexpr int FOLLOWING = 6;      // following the cell route
constexpr int GOAL_CHECK = 7;
constexpr int TILE_SEARCH = 8;
constexpr int CELL_SEARCH = 9;
}  // namespace WalkState

// The walk result byte: low four bits the step direction (8 no step).
namespace WalkResult
{
constexpr uint8_t NO_STEP = 0x08;
constexpr uint8_t ASIDE = 0x10;
constexpr uint8_t ARRIVED = 0x20;
constexpr uint8_t STOP = 0x40;
constexpr uint8_t SHIP_WAITS = 0x80;
constexpr uint8_t NO_ROUTE = STOP | NO_STEP;            // 0x48
constexpr uint8_t ARRIVED_IDLE = ASIDE | NO_STEP;       // 0x18
constexpr uint8_t ARRIVED_STAY = ARRIVED | NO_STEP;     // 0x28
constexpr uint8_t SHIP_WAIT = SHIP_WAITS | NO_STEP;     // 0x88
}  // namespace WalkResult

// Walker flags beyond the tile search flags.
namespace WalkFlag
{
constexpr uint32_t APPROACH = 0x1000;         // arrive next to an unreachable target
constexpr uint32_t ARRIVE_STALLED = 0x2000;   // arrive when stalled within 3 cells
constexpr uint32_t STAY = 0x4000;             // stay when arrived
constexpr uint32_t STEP_ASIDE_ACTIVE = 0x20000;
constexpr uint32_t BY_LEADER = 0x40000;       // set by the group leader: arrival goes idle
constexpr uint32_t TARGET_MASK = 0xFFF43060;  // what a new target keeps of the given flags
}  // namespace WalkFlag

class CWalkingBase;
std::unique_ptr<CWalkingBase> LoadWalking(std::istream& stream);

class CWalkingBase : public CWalking
{
public:
    static constexpr uint32_t START_TAG = 0x376E99C8;
    static constexpr uint32_t END_TAG = 0x66ED0BD9;
    static constexpr uint16_t VERSION = 1;

    ~CWalkingBase() override;

    void Save(std::ostream& stream) const override;
    void JoinGroup(CWalking* leader, uint32_t flags) override;
    void SetTarget(int32_t position, uint32_t flags) override;
    uint8_t Walk(int32_t position) override;
    int StepAside(int32_t position, uint32_t mode) override;
    bool IsCellPassable(int cell) const override;
    bool IsCellUnoccupied(int cell) const override;
    int GetCellSector(int cell) const override;
    int32_t GetWaypoint() const override;
    int32_t FindReachable(int32_t from, int32_t to) override;
    void RequestTarget(int32_t position, uint32_t flags) override;
    int32_t GetTarget() const override { return m_iTarget; }
    void LeaveGroup() override;
    int GetProgress() const override;
    int GetKind() const override { return m_iKind; }
    int GetCellTile(int cell) const override;
    bool FindCellPath(int32_t from, int32_t to, SDirPath& dirPath) override;
    CWalkingBase* AsWalkingBase() override { return this; }

    int GetWalkState() const { return m_iWalkState; }
    int32_t GetNextCell() const { return m_iNextCell; }
    int32_t GetTileGoal() const { return m_iTileGoal; }
    int32_t GetRequestedTarget() const { return m_iRequestedTarget; }
    uint32_t GetWalkFlags() const { return m_uWalkFlags; }
    uint32_t GetBaseFlags() const { return m_uBaseFlags; }
    int32_t GetStallCounter() const { return m_iStallCounter; }
    int32_t GetFollowPoint() const { return m_iFollowPoint; }
    const SAStarPath& GetTileRoute() const { return m_TileRoute; }
    const SDirPath& GetCellRoute() const { return m_CellRoute; }
    CWalkingBase* GetLeader() const { return m_pLeader; }
    CWalkingBase* GetPrevMember() const { return m_pPrev; }
    CWalkingBase* GetNextMember() const { return m_pNext; }
    bool IsGroupMember() const { return m_pPrev != nullptr || m_pNext != nullptr; }

    // The routes as they stand in memory and the state kept from one walk
    // call to the next: the stored record leaves them out (a loaded walker
    // plans again), a saved game that goes on bit for bit keeps them beside
    // it. A damaged record throws CKZInvalidMapException.
    void StoreMemoryState(IKZChunk& chunk) const;
    void LoadMemoryState(IKZChunk& chunk);

protected:
    friend std::unique_ptr<CWalkingBase> LoadWalking(std::istream& stream);
    // The stored fields after the kind and the walk flags, walked by
    // CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);

    CWalkingBase(int kind, uint32_t baseFlags);

    // One pass of the state machine; true when the state is final for this call.
    bool RunState(int32_t position, uint8_t& result);
    void GoalCheck(int32_t position);
    void TileSearch(int32_t position);
    bool CellSearch(int32_t position, uint8_t& result);
    bool FollowRoute(int32_t position, uint8_t& result);
    bool Arrive(uint8_t& result);
    int StepAsideNormal(int32_t position, uint32_t mode);
    int HeadForStepAsideCell(int32_t position, const int* ratings);
    // Leader of a group waiting for its lagging followers.
    bool LeaderWaits(int32_t position) const;
    void SendFollowers(int32_t position, uint32_t flag);
    int32_t FindRouteEnd(int32_t position) const;
    bool FacesWalkerAhead(int32_t position) const;
    void Unlink();

    // Kind-specific step of state 6 for ships; returns true with the result
    // when the ship stops or waits.
    bool ShipStep(int32_t position, uint8_t& result);

    int32_t m_iKind;
    int32_t m_iWalkState = WalkState::STOPPED;
    int32_t m_iStepAsideDir = 0;
    int32_t m_iTarget = 0;
    int32_t m_iTileGoal = 0;
    int32_t m_iRequestedTarget = 0;
    int32_t m_iStepAsideCell = 0;
    int32_t m_iTargetCellIndex = 0;
    int32_t m_iStallCounter = 0;
    int32_t m_iNextCell = 0;
    int32_t m_iCurrentWaypoint = 0;
    uint32_t m_uWalkFlags = 0;
    uint32_t m_uBaseFlags;
    uint32_t m_uShipWaitCounter = 0;
    int32_t m_aiReserved[2] = {};
    int32_t m_iFollowPoint = 0;
    SAStarPath m_TileRoute;   // rebuilt after load
    SDirPath m_CellRoute;     // rebuilt after load
    CWalkingBase* m_pPrev = nullptr;    // group links; not saved
    CWalkingBase* m_pNext = nullptr;
    CWalkingBase* m_pLeader = nullptr;
    // Cell searches failed during the current walk call.
    int m_iCellSearchFailures = 0;
    int m_iBlockedNextCell = 0;
    bool m_bStallCounted = false;
};

// The walker factory: 0 normal, 1 worker, 3 catapult, 4 ship; null for any
// other kind.
std::unique_ptr<CWalkingBase> CreateWalking(int kind, int player);
// Reads a stored walker; a damaged or foreign record throws
// CKZInvalidMapException.
std::unique_ptr<CWalkingBase> LoadWalking(std::istream& stream);
