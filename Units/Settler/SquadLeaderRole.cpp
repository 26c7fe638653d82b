/*
 * Runs a soldier that also leads a group: Step, Stand and Attack go through the soldier base class
 * and also call LeadSquad, which sends straying members to places spread around the leader's walk
 * target or, without one, its own position. m_uNextFormation limits how often that happens, and
 * m_iLastCentre tells a first formation from a later one. Besides this the leader keeps an anchor,
 * to which it returns when a walk ends too far away. A new order sets the anchor, and it follows
 * the leader while there is a target.
 */
#include "Units/Settler/SquadLeaderRole.h"

#include <istream>

#include "Pathing/PathServices.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/Walking.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "WorldObjects/Group/TargetSpreader.h"

namespace
{
constexpr uint32_t MODE_DESTINATION = 0x200000;
constexpr uint32_t MODE_GO = 0x100000;
constexpr uint32_t WALK_ENDED_HERE = 0x10;
constexpr int ANCHOR_SLACK = 2;
constexpr int32_t NO_ANCHOR = -1;

uint32_t Now() { return g_pGameInfoRecord != nullptr ? g_pGameInfoRecord->m_uTick : 0; }
}  // namespace

CSquadLeaderRole::CSquadLeaderRole(std::istream& stream)
    : TPersistentRole(stream)
{
    LoadOwnFields(stream);
    // The stream holds no anchor, so LogicUpdateJob or Step takes the leader's position when it
    // first finds none.
    m_iAnchor = NO_ANCHOR;
}

void CSquadLeaderRole::Init(CSettler& settler)
{
    CSoldierRole::Init(settler);
    m_iAnchor = NO_ANCHOR;
    m_uNextFormation = 0;
    m_uSpare = 0;
    m_iLastCentre = 0;
}

void CSquadLeaderRole::Start(IMovingEntity& owner, int32_t target, uint32_t command)
{
    CWarriorBehavior::Start(owner, target, command);
    m_uNextFormation = 0;
    m_uSpare = 0;
    m_iLastCentre = 0;
    m_iAnchor = owner.GetPosition();
}

SSoldierContinuation CSquadLeaderRole::GetContinuation() const
{
    SSoldierContinuation state = CSoldierRole::GetContinuation();
    state.m_iAnchor = m_iAnchor;
    return state;
}

// The base class gets a copy without the anchor, and the anchor is taken over only after the base
// has accepted the rest.
bool CSquadLeaderRole::SetContinuation(CSettler& settler, const SSoldierContinuation& state)
{
    SSoldierContinuation soldier = state;
    soldier.m_iAnchor = NO_ANCHOR;
    if (!CSoldierRole::SetContinuation(settler, soldier))
        return false;
    m_iAnchor = state.m_iAnchor;
    return true;
}

void CSquadLeaderRole::LogicUpdateJob(CSettler& settler)
{
    CSoldierRole::LogicUpdateJob(settler);
    if (GetTarget() != 0 || m_iAnchor == NO_ANCHOR)
        m_iAnchor = settler.GetPosition();
}

uint8_t CSquadLeaderRole::Step(IMovingEntity& owner)
{
    const uint8_t result = CSoldierRole::Step(owner);
    CSettler& settler = AsSettler(owner);
    if ((result & WALK_ENDED_HERE) != 0 && GetGroup() != 0 && settler.HasStateFlags(EntityFlag::BOX_SELECTABLE))
    {
        if (m_iAnchor == NO_ANCHOR)
            m_iAnchor = settler.GetPosition();
        // A distance of 2 is tolerated and 3 is not. An anchor in another walk sector is given up
        // for the present place instead of being walked to.
        if (GetPackedDistance(m_iAnchor, settler.GetPosition()) > ANCHOR_SLACK)
        {
            if (SettlerWorld::GetWalkSector(m_iAnchor) != SettlerWorld::GetWalkSector(settler.GetPosition()))
                m_iAnchor = settler.GetPosition();
            else
                settler.SetWalkTarget(m_iAnchor, (GetCommandWord() & COMMAND_WALK_FLAGS) | WALK_FLAG_APPROACH);
        }
    }
    LeadSquad(settler);
    return result;
}

void CSquadLeaderRole::Stand(IMovingEntity& owner)
{
    CSoldierRole::Stand(owner);
    LeadSquad(AsSettler(owner));
}

void CSquadLeaderRole::Attack(IMovingEntity& owner, int target, uint32_t attackKind)
{
    LeadSquad(AsSettler(owner));
    CSoldierRole::Attack(owner, target, attackKind);
}

// Counts k up to the largest value that fits: 7 members give 63, short of 64, so k is 1 and the
// radius 4; 8 members give 72, so k is 2 and the radius 5.
int CSquadLeaderRole::SquadRadius(int members)
{
    // sqrt(n) * 0.75 >= k exactly when 9n >= 16k^2.
    int k = 0;
    while (16 * (k + 1) * (k + 1) <= 9 * members)
        ++k;
    return 3 + k;
}

void CSquadLeaderRole::LeadSquad(CSettler& settler)
{
    const uint32_t now = Now();
    if (now < m_uNextFormation)
        return;
    const int group = GetGroup();
    const int player = settler.GetPlayer();
    const int count = group != 0 ? g_cGroupMgr.GetGroupCount(player, group) : 0;
    const uint16_t* ids = group != 0 ? g_cGroupMgr.GetGroupIds(player, group) : nullptr;
    // Clearing the centre makes the next formation a first one, which orders every member it can,
    // not just strays. The formation tick stays as it is, so the group is looked up again on the
    // next call.
    if (count < 2 || ids == nullptr)
    {
        m_iLastCentre = 0;
        return;
    }
    const uint32_t mode = (GetCommandWord() & MODE_DESTINATION) != 0 ? MODE_DESTINATION : MODE_GO;
    const int radius = SquadRadius(count);
    const bool first = m_iLastCentre < 1;
    const CWalking* walker = settler.GetWalker();
    const int32_t heading = walker != nullptr ? walker->GetTarget() : -1;
    const int32_t centre = heading >= 0 ? heading : settler.GetPosition();
    CTargetSpreader spreader;
    spreader.Begin(MapPosX(uint32_t(centre)), MapPosY(uint32_t(centre)), count, CTargetSpreader::MODE_FIND_SECTOR,
                   settler.GetPosition());
    for (int i = 0; i < count; ++i)
    {
        if (ids[i] == settler.GetId())
            continue;
        CSettler* member = SettlerWorld::LookUpSettler(ids[i]);
        CWarriorBehavior* behaviour = member != nullptr && member->GetRole() != nullptr ? member->GetRole()->GetWarriorBehavior() : nullptr;
        if (behaviour == nullptr)
            continue;
        // Places are drawn after the skips above, so the leader and members without warrior
        // behaviour use none up.
        const int32_t position = spreader.Next();
        const int32_t goal = behaviour->GetWalkTarget();
        // A goal within the radius of either the leader or the new place is good enough, which
        // spares the member a fresh order; a negative goal counts as far.
        const bool far = goal < 0 || (GetPackedDistance(goal, settler.GetPosition()) > radius &&
                                      GetPackedDistance(goal, position) > radius);
        if (first || far)
            behaviour->Start(*member, position, mode);
    }
    m_iLastCentre = centre;
    m_uNextFormation = now + FORMATION_PERIOD;
}
