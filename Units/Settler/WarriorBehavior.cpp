/*
 * Decides at each update whether a fighting unit attacks, walks, follows or stands. A command sets
 * the mode, and the unit's category and type pick a row of a fixed table that says which targets
 * count, at what range and how they are searched. Start or StartLoaded must set these up before
 * UpdateSoldier or UpdateVehicle runs. The updates share the held target, the walk target, the
 * time of the next search and two state bits that remember why a walk was interrupted or diverted.
 */
#include "Units/Settler/WarriorBehavior.h"

#include <array>

#include "Pathing/PathServices.h"
#include "WorldCore/Entity.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/MovingEntity.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/Walking.h"
#include "WorldCore/WorldManager.h"

namespace
{
// Rows 15 to 19 of the descriptor table belong to single settler types; the lower rows are indexed
// directly by the entity's category.
constexpr int MEDIC = 15;
constexpr int AXE_WARRIOR = 16;
constexpr int BLOWGUN_WARRIOR = 17;
constexpr int SHAMAN = 18;
constexpr int SABOTEUR = 19;
constexpr int OTHER_SOLDIERS = 4;

constexpr uint32_t SOLDIER_SEARCH_PERIOD = 30;
constexpr uint32_t VEHICLE_SEARCH_WITH_TARGET = 20;
constexpr uint32_t VEHICLE_SEARCH_WITHOUT = 40;
// The table's priorities go up to 8, so a target in range (11 or more with a priority of at least
// 1) outscores each one out of range. A score above 10 therefore also means "in range".
constexpr int VEHICLE_SCORE_IN_RANGE = 10;
constexpr int FOLLOW_VEHICLE_DISTANCE = 10;

int PosX(int32_t position) { return MapPosX(uint32_t(position)); }
int PosY(int32_t position) { return MapPosY(uint32_t(position)); }

SWarriorDescriptor Empty()
{
    return SWarriorDescriptor{};
}

// The priorities are pairs of category and value; a category that is not listed keeps the default
// of a fresh descriptor.
SWarriorDescriptor Make(EWarriorPreTest pre, EWarriorRangeTest test, EWarriorSearch inRange, EWarriorSearch near,
                        uint32_t kind, uint32_t mask, int minRange, int maxRange, int radius,
                        std::initializer_list<std::pair<int, int>> priorities)
{
    SWarriorDescriptor d;
    d.m_PreTest = pre;
    d.m_RangeTest = test;
    d.m_InRangeSearch = inRange;
    d.m_NearSearch = near;
    d.m_uAttackKind = kind;
    d.m_uTargetMask = mask;
    d.m_iMinRange = minRange;
    d.m_iMaxRange = maxRange;
    d.m_iSearchRadius = radius;
    for (const auto& [category, value] : priorities)
        d.m_aiPriority[category] = value;
    return d;
}

std::array<SWarriorDescriptor, CWarriorBehavior::DESCRIPTOR_COUNT> BuildDescriptors()
{
    using P = EWarriorPreTest;
    using T = EWarriorRangeTest;
    using S = EWarriorSearch;
    std::array<SWarriorDescriptor, CWarriorBehavior::DESCRIPTOR_COUNT> table;
    // Rows not assigned below stay empty. GetDescriptor relies on row 0 being such a row, and row
    // 4 serves soldiers of category 4 whose type has no row of its own.
    table.fill(Empty());
    table[2] = Make(P::ENEMY_IN_BLOCK, T::IN_RANGE, S::ADJACENT, S::NEAR, 4, 0x2019C03, 1, 1, 13,
                    {{2, 6}, {3, 6}, {4, 5}, {5, 4}, {6, 5}, {7, 2}, {8, 3}, {9, 3}, {13, 6}, {14, 1}});
    table[3] = Make(P::ENEMY_IN_BLOCK, T::IN_RANGE, S::IN_RANGE, S::NEAR, 0, 0x202B003, 4, 13, 15,
                    {{2, 6}, {3, 6}, {4, 5}, {5, 4}, {6, 5}, {7, 2}, {8, 3}, {9, 3}, {12, 6}, {14, 1}});
    table[5] = Make(P::ENEMY_IN_BLOCK, T::IN_RANGE, S::ADJACENT, S::NEAR, 4, 0x201BC03, 1, 1, 13,
                    {{2, 6}, {3, 6}, {4, 5}, {5, 4}, {6, 5}, {7, 2}, {8, 3}, {9, 3}, {14, 1}});
    table[8] = Make(P::ENEMY_IN_BLOCK, T::IN_RANGE, S::IN_RANGE, S::NEAR, 4, 0x202E0FF, 1, 20, 20,
                    {{8, 8}, {9, 8}, {10, 6}, {11, 2}, {12, 3}});
    table[10] = Make(P::ENEMY_IN_BLOCK, T::IN_RANGE, S::IN_RANGE, S::NEAR, 4, 0x202E0FF, 1, 20, 30,
                     {{8, 6}, {9, 6}, {10, 8}, {11, 2}, {12, 3}});
    table[13] = Make(P::ENEMY_IN_BLOCK, T::IN_RANGE, S::ADJACENT, S::NEAR, 4, 0x201FF03, 1, 1, 1, {});
    table[MEDIC] = Make(P::ALWAYS, T::HEAL_OR_ENEMY, S::WOUNDED_OR_ADJACENT, S::NEAR_OR_WOUNDED, 1, 0x201BF03, 1, 1, 13,
                        {{2, 6}, {3, 6}, {4, 5}, {5, 4}, {6, 5}, {7, 2}, {13, 6}, {14, 1}});
    table[AXE_WARRIOR] = Make(P::ENEMY_IN_BLOCK, T::NEVER, S::BUILDING_OR_IN_RANGE, S::BUILDING_SPOT_NEAR, 4, 0x201BC03,
                              1, 2, 13, {{2, 6}, {3, 6}, {4, 5}, {5, 4}, {6, 5}, {7, 2}, {8, 3}, {9, 3}, {13, 6}, {14, 1}});
    table[BLOWGUN_WARRIOR] = Make(P::ENEMY_IN_BLOCK, T::IN_RANGE, S::IN_RANGE, S::NEAR, 3, 0x202BF03, 3, 8, 13,
                                  {{2, 6}, {3, 6}, {4, 5}, {5, 4}, {6, 5}, {7, 2}, {14, 1}});
    table[SHAMAN] = Make(P::ENEMY_PLAYER_IN_BLOCK, T::IN_RANGE, S::IN_RANGE, S::NEAR, 4, 0x200FFFE, 1, 3, 10, {{0, 8}});
    table[SABOTEUR] = Make(P::ALWAYS, T::NEVER, S::BUILDING_SPOT, S::BUILDING_SPOT_FAR, 4, 0x200FFFE, 1, 3, 10, {{0, 8}});
    return table;
}

const std::array<SWarriorDescriptor, CWarriorBehavior::DESCRIPTOR_COUNT> g_aDescriptors = BuildDescriptors();

uint8_t ModeOf(uint32_t command)
{
    // Both 0x200000 and 0x300000 give a plain walk, and a command without one of the listed
    // patterns leaves the unit FREE.
    switch (command & CWarriorBehavior::COMMAND_MODE_BITS)
    {
    case 0x100000: return CWarriorBehavior::WALK_FIGHTING;
    case 0x200000:
    case 0x300000: return CWarriorBehavior::WALK_ONLY;
    case 0x500000: return CWarriorBehavior::HOLD;
    case 0x600000: return CWarriorBehavior::FOLLOW;
    case 0x700000: return CWarriorBehavior::ATTACK_GIVEN;
    default: return CWarriorBehavior::FREE;
    }
}

IEntity* EntityOf(int id)
{
    // Id 0 stands for "no target" throughout, so it gives null here without asking the manager.
    return g_pMapObjectMgr != nullptr && id > 0 ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

int Distance(const IEntity& a, const IEntity& b) { return GetHexDistance(b.GetX() - a.GetX(), b.GetY() - a.GetY()); }
}  // namespace

const SWarriorDescriptor& CWarriorBehavior::GetDescriptor(int index)
{
    // An index outside the table falls back to the empty row 0 instead of reading past the array.
    return g_aDescriptors[index >= 0 && index < DESCRIPTOR_COUNT ? size_t(index) : 0];
}

int CWarriorBehavior::DescriptorIndexFor(int category, int settlerType)
{
    // The saboteur is picked by its type whatever its category; the other special rows need
    // category 4. Category 4 with type 36 gives row 15, while category 2 gives row 2 for other
    // types.
    if (category != OTHER_SOLDIERS && settlerType != SETTLER_SABOTEUR)
        return category >= 0 && category < DESCRIPTOR_COUNT ? category : 0;
    if (settlerType >= 35 && settlerType <= 37)
        return MEDIC;
    if (settlerType >= 38 && settlerType <= 40)
        return AXE_WARRIOR;
    if (settlerType >= 41 && settlerType <= 43)
        return BLOWGUN_WARRIOR;
    if (settlerType == SETTLER_SHAMAN)
        return SHAMAN;
    if (settlerType == SETTLER_SABOTEUR)
        return SABOTEUR;
    return category;
}

// Sets up a new order and returns whether the caller still has to order a walk. It returns false
// for a given attack, whose walk UpdateAttackGiven orders once it has chosen a position.
bool CWarriorBehavior::StartFields(const IMovingEntity& owner, int32_t target, uint32_t command)
{
    m_byDescriptor = uint8_t(DescriptorIndexFor(int(owner.GetStateFlags() & EntityFlag::CATEGORY_MASK), owner.GetType()));
    // Without mode bits the command names no destination; -1 marks that, and ResumeWalk then does
    // not take the end of a walk as the end of an order.
    m_iWalkTarget = (command & COMMAND_MODE_BITS) != 0 ? target : -1;
    // The low four bits of the command are replaced by the owner's player: 0x10000A for player 3
    // is kept as 0x100003.
    m_uCommand = (command & ~0xFu) | uint32_t(owner.GetPlayer() & 0xF);
    m_byMode = ModeOf(command);
    m_byStateBits = 0;
    // Zero makes the first search due at the first update.
    m_uNextSearch = 0;
    m_bWalkPending = false;
    if (m_byMode == ATTACK_GIVEN)
    {
        // For a given attack the parameter holds the victim's entity id, not a position. The walk
        // target of 0 tells UpdateAttackGiven that no attack position has been chosen yet.
        m_wTarget = uint16_t(target);
        m_iWalkTarget = 0;
        return false;
    }
    m_wTarget = 0;
    return true;
}

void CWarriorBehavior::Start(IMovingEntity& owner, int32_t target, uint32_t command)
{
    if (StartFields(owner, target, command))
        owner.SetWalkTarget(m_iWalkTarget, WalkFlags());
}

void CWarriorBehavior::StartLoaded(IMovingEntity& owner, int32_t target, uint32_t command)
{
    // Sets the fields only; the walk itself waits for OrderPendingWalk, which both update methods
    // call first.
    m_bWalkPending = StartFields(owner, target, command);
}

void CWarriorBehavior::OrderPendingWalk(IMovingEntity& owner)
{
    if (!m_bWalkPending)
        return;
    // Cleared before the order so that the walk is ordered once and later updates do not restart
    // it.
    m_bWalkPending = false;
    owner.SetWalkTarget(m_iWalkTarget, WalkFlags());
}

SWarriorState CWarriorBehavior::GetState() const
{
    return {m_byDescriptor, m_byMode, m_byStateBits, m_wTarget, m_iWalkTarget, m_uCommand, m_uNextSearch};
}

bool CWarriorBehavior::SetState(const SWarriorState& state)
{
    // The whole record is checked before a field is written, so a refused state leaves the
    // behaviour as it was. DONE must stay the highest mode value for this test to hold.
    if (state.m_byDescriptor >= DESCRIPTOR_COUNT || state.m_byMode > DONE ||
        (state.m_byStateBits & ~(WALKING_TO_ATTACK | WALKING_TO_NEAR)) != 0)
        return false;
    m_byDescriptor = state.m_byDescriptor;
    m_byMode = state.m_byMode;
    m_byStateBits = state.m_byStateBits;
    m_wTarget = state.m_wTarget;
    m_iWalkTarget = state.m_iWalkTarget;
    m_uCommand = state.m_uCommand;
    m_uNextSearch = state.m_uNextSearch;
    // GetState does not carry the pending flag, so a restored state orders no walk of its own.
    m_bWalkPending = false;
    return true;
}

void CWarriorBehavior::RestoreCommand(int32_t walkTarget, uint32_t command)
{
    // Mode, target and state bits stay as they are, and no walk is ordered.
    m_iWalkTarget = walkTarget;
    m_uCommand = command;
}

bool CWarriorBehavior::IsValidTarget(const SWarriorDescriptor& descriptor, int ownerPlayer, const IEntity& target)
{
    // These flags can be demanded by a descriptor's mask: a mask bit set here refuses targets that
    // lack the flag. Bit 0x100 is also the bit of category 8, so a mask containing it refuses that
    // category as well.
    constexpr uint32_t REQUIRED_FLAGS = 0x100 | 0x10000 | 0x20000 | 0x2000000;
    const int category = int(target.GetStateFlags() & EntityFlag::CATEGORY_MASK);
    if (category >= SWarriorDescriptor::CATEGORIES)
        return false;
    if (target.IsKilled() || target.HasStateFlags(EntityFlag::KILLED))
        return false;
    const int player = target.GetPlayer();
    // Player 1 is bit 0 of the hostile mask. Players below 1 are turned away first, which also
    // keeps the shift count from going negative.
    if (player < 1 || ((GetPlayerHostileMask(ownerPlayer) >> (player - 1)) & 1) == 0)
        return false;
    if (category == 0 && target.GetKind() != EntityKind::SETTLER)
        return false;
    const uint32_t lacking = ~target.GetStateFlags() & REQUIRED_FLAGS;
    // The target passes only if no bit of the mask is hit. The mask 0x2019C03 refuses categories
    // 0, 1, 10, 11, 12 and 15 and demands the flags 0x10000 and 0x2000000.
    return (((1u << category) | lacking) & descriptor.m_uTargetMask) == 0;
}

bool CWarriorBehavior::IsValidEnemy(const IMovingEntity& owner, const IEntity& target) const
{
    return IsValidTarget(GetDescriptor(), owner.GetPlayer(), target);
}

bool CWarriorBehavior::IsInRange(const IMovingEntity& owner, const IEntity& target) const
{
    const SWarriorDescriptor& d = GetDescriptor();
    if (!IsValidTarget(d, owner.GetPlayer(), target))
        return false;
    const int distance = Distance(owner, target);
    // A vehicle may be one cell farther away: with a range of 4 to 13 it is still hit at 14, a
    // settler only up to 13. The minimum is the same for both.
    const int extra = target.GetKind() == EntityKind::VEHICLE ? 1 : 0;
    return distance >= d.m_iMinRange && distance <= d.m_iMaxRange + extra;
}

bool CWarriorBehavior::RangeTest(const IMovingEntity& owner, int targetId) const
{
    const IEntity* target = EntityOf(targetId);
    if (target == nullptr)
        return false;
    switch (GetDescriptor().m_RangeTest)
    {
    // Rows with NEVER cannot confirm a held target, so unless the unit is walking to a near one,
    // UpdateSoldier searches again at once instead of waiting for the period to end.
    case EWarriorRangeTest::NEVER: return false;
    case EWarriorRangeTest::HEAL_OR_ENEMY:
    {
        // A wounded ally counts where the wounded search reaches it (rings
        // 1 and 2); farther away the medic walks to it instead.
        const bool wounded = target->GetKind() == EntityKind::SETTLER && target->HasStateFlags(EntityFlag::COMMANDABLE) &&
                             ((GetPlayerAlliesMask(owner.GetPlayer()) >> (target->GetPlayer() - 1)) & 1) != 0 &&
                             target->GetPlayer() >= 1 && target->GetHealth() < target->GetMaxHealth();
        if (wounded)
        {
            const int distance = Distance(owner, *target);
            return distance >= 1 && distance <= 2;
        }
        return IsInRange(owner, *target);
    }
    case EWarriorRangeTest::IN_RANGE:
    default: return IsInRange(owner, *target);
    }
}

bool CWarriorBehavior::WalkerHeadsFor(const IMovingEntity& owner, int32_t position) const
{
    const CWalking* walker = owner.GetWalker();
    return walker != nullptr && walker->GetTarget() == position;
}

void CWarriorBehavior::WalkTo(IMovingEntity& owner, int32_t position) const
{
    owner.SetWalkTarget(position, WalkFlags());
}

// Heads for a position that may be moving and returns the distance to it, from which UpdateSoldier
// times its next search.
int CWarriorBehavior::WalkTowards(IMovingEntity& owner, int32_t position) const
{
    const int distance = GetHexDistance(PosX(position) - owner.GetX(), PosY(position) - owner.GetY());
    const CWalking* walker = owner.GetWalker();
    // A walk already leading within 2 cells of the position is kept while the way is longer than 4
    // cells, so a moving target does not cause a new walk order at each update. Closer in, the
    // exact position is ordered.
    if (walker != nullptr && distance > 4)
    {
        const int32_t heading = walker->GetTarget();
        if (heading >= 0 && GetHexDistance(PosX(position) - PosX(heading), PosY(position) - PosY(heading)) <= 2)
            return distance;
    }
    WalkTo(owner, position);
    return distance;
}

void CWarriorBehavior::AttackTarget(IMovingEntity& owner)
{
    Attack(owner, m_wTarget, GetDescriptor().m_uAttackKind);
}

uint8_t CWarriorBehavior::ResumeWalk(IMovingEntity& owner)
{
    // A held target that the unit is not walking to has been fought or lost: it is dropped, and
    // the unit turns back to its ordered destination.
    if (m_wTarget != 0 && (m_byStateBits & WALKING_TO_NEAR) == 0)
    {
        m_wTarget = 0;
        if (!WalkerHeadsFor(owner, m_iWalkTarget))
            WalkTo(owner, m_iWalkTarget);
    }
    const uint8_t result = Step(owner);
    if ((result & WALK_ENDED) == 0 || m_iWalkTarget == -1)
        return result;
    // The walk that ended may have led to a near enemy instead of the ordered place. The unit then
    // sets out for that place again; only if the walker was already heading there is the order
    // done.
    if (!WalkerHeadsFor(owner, m_iWalkTarget))
        WalkTo(owner, m_iWalkTarget);
    else
        m_byMode = DONE;
    return result;
}

uint8_t CWarriorBehavior::UpdateSoldier(IMovingEntity& owner, uint32_t tick)
{
    OrderPendingWalk(owner);
    const SWarriorDescriptor& d = GetDescriptor();
    switch (m_byMode)
    {
    case FREE:
    case WALK_FIGHTING:
    {
        // Between searches a held target in range is attacked again without a new search. A held
        // target that is out of range, with no walk to a near one under way, falls through to an
        // immediate search.
        if (tick < m_uNextSearch)
        {
            if (m_wTarget == 0)
                return ResumeWalk(owner);
            if (RangeTest(owner, m_wTarget))
            {
                m_byStateBits &= uint8_t(~WALKING_TO_NEAR);
                AttackTarget(owner);
                return 0;
            }
            if ((m_byStateBits & WALKING_TO_NEAR) != 0)
                return ResumeWalk(owner);
        }
        // The bit is cleared before the search and set again only if a near target is found;
        // otherwise ResumeWalk drops the old target.
        m_byStateBits &= uint8_t(~WALKING_TO_NEAR);
        m_uNextSearch = tick + SOLDIER_SEARCH_PERIOD;
        if (PreTest(owner))
        {
            const SWarriorFind now = Search(owner, d.m_InRangeSearch);
            if (now.m_iTarget != 0)
            {
                m_wTarget = uint16_t(now.m_iTarget);
                AttackTarget(owner);
                return 0;
            }
            SWarriorFind near = Search(owner, d.m_NearSearch);
            // Units with a minimum range above 1 cannot hit what stands too close, so with nothing
            // else found they try to step back.
            if (near.m_iTarget == 0 && d.m_iMinRange > 1)
                near = StepBack(owner);
            if (near.m_iTarget != 0)
            {
                m_wTarget = uint16_t(near.m_iTarget);
                m_byStateBits |= WALKING_TO_NEAR;
                const int distance = WalkTowards(owner, near.m_iPosition);
                // The nearer the enemy, the sooner the next search: 8 cells give 28 ticks and 3
                // cells give 8. From 9 cells on the formula would exceed the normal 30 ticks, so
                // that period stays.
                if (distance < 9)
                    m_uNextSearch = tick - 4 + 4 * uint32_t(distance);
            }
        }
        return ResumeWalk(owner);
    }
    case WALK_ONLY:
    {
        const uint8_t result = Step(owner);
        if ((result & WALK_ENDED) != 0)
            m_byMode = DONE;
        return result;
    }
    // A holding soldier attacks only what the in-range search finds; it does no near search and
    // does not walk towards an enemy.
    case HOLD:
        if (tick < m_uNextSearch)
        {
            if (m_wTarget == 0)
                return Step(owner);
            const IEntity* target = EntityOf(m_wTarget);
            if (target != nullptr && IsInRange(owner, *target))
            {
                AttackTarget(owner);
                return 0;
            }
        }
        m_uNextSearch = tick + SOLDIER_SEARCH_PERIOD;
        if (PreTest(owner))
        {
            const SWarriorFind now = Search(owner, d.m_InRangeSearch);
            if (now.m_iTarget != 0)
            {
                m_wTarget = uint16_t(now.m_iTarget);
                AttackTarget(owner);
                return 0;
            }
        }
        m_wTarget = 0;
        return Step(owner);
    case FOLLOW: return UpdateFollow(owner);
    default:
        // DONE arrives here at the update after the walk ended: the mode falls back to FREE before
        // Finish is called.
        m_byMode = FREE;
        Finish(owner);
        return 0;
    }
}

// Looks for a target in range at each update, without the search period, and otherwise keeps near
// the followed entity. In this mode the walk target holds that entity's id, not a position.
uint8_t CWarriorBehavior::UpdateFollow(IMovingEntity& owner)
{
    const SWarriorDescriptor& d = GetDescriptor();
    if (PreTest(owner))
    {
        const SWarriorFind now = Search(owner, d.m_InRangeSearch);
        if (now.m_iTarget != 0)
        {
            m_wTarget = uint16_t(now.m_iTarget);
            AttackTarget(owner);
            return 0;
        }
    }
    const IEntity* followed = EntityOf(m_iWalkTarget);
    if (followed == nullptr || !followed->HasStateFlags(EntityFlag::COMMANDABLE))
    {
        m_iWalkTarget = -1;
        m_byMode = DONE;
        return 0;
    }
    const int followedReach =
        GetDescriptor(DescriptorIndexFor(int(followed->GetStateFlags() & EntityFlag::CATEGORY_MASK), followed->GetType()))
            .m_iReach;
    // The distance kept grows with the reach of both units: with reaches 1 and 2 the follower
    // stands once it is within 4 cells.
    if (Distance(owner, *followed) <= followedReach + 1 + d.m_iReach)
    {
        Stand(owner);
        return 0;
    }
    WalkTowards(owner, followed->GetPosition());
    return Step(owner);
}

void CWarriorBehavior::VehicleResume(IMovingEntity& owner)
{
    // The bit says that an attack interrupted the walk, so the walk is ordered anew. Clearing it
    // keeps the following updates from ordering it again.
    if ((m_byStateBits & WALKING_TO_ATTACK) != 0)
    {
        m_byStateBits &= uint8_t(~WALKING_TO_ATTACK);
        WalkTo(owner, m_iWalkTarget);
    }
    if ((Step(owner) & WALK_ENDED) != 0)
        m_byMode = DONE;
}

void CWarriorBehavior::VehicleIdle(IMovingEntity& owner)
{
    switch (m_byMode)
    {
    case FREE: Stand(owner); return;
    case WALK_FIGHTING: VehicleResume(owner); return;
    case FOLLOW:
    {
        const IEntity* followed = EntityOf(m_iWalkTarget);
        if (followed == nullptr || !followed->HasStateFlags(EntityFlag::COMMANDABLE))
        {
            Finish(owner);
            return;
        }
        if (Distance(owner, *followed) < FOLLOW_VEHICLE_DISTANCE)
        {
            Stand(owner);
            return;
        }
        WalkTowards(owner, followed->GetPosition());
        Step(owner);
        return;
    }
    default: return;
    }
}

// Rates the held target for comparison with a new find. An invalid one is dropped and gives -1,
// with the distance left unwritten; the caller presets it. With a range of 20 and priority 6, a
// target at 15 cells scores 16 and one at 25 scores 6.
int CWarriorBehavior::VehicleHeldScore(const IMovingEntity& owner, int& distance)
{
    const IEntity* target = EntityOf(m_wTarget);
    const SWarriorDescriptor& d = GetDescriptor();
    if (target == nullptr || !IsValidTarget(d, owner.GetPlayer(), *target))
    {
        m_wTarget = 0;
        return -1;
    }
    distance = Distance(owner, *target);
    const int category = int(target->GetStateFlags() & EntityFlag::CATEGORY_MASK);
    return d.m_aiPriority[category] + (distance <= d.m_iMaxRange ? VEHICLE_SCORE_IN_RANGE : 0);
}

uint8_t CWarriorBehavior::UpdateVehicle(IMovingEntity& owner, uint32_t tick, uint32_t fireState)
{
    OrderPendingWalk(owner);
    switch (m_byMode)
    {
    case FREE:
    case WALK_FIGHTING:
    case FOLLOW:
    {
        if ((fireState & CANNOT_FIRE) != 0)
        {
            m_wTarget = 0;
            VehicleIdle(owner);
            return 0;
        }
        bool searchDue = tick >= m_uNextSearch;
        int heldDistance = 0;
        int heldScore = -1;
        if (m_wTarget != 0)
            heldScore = VehicleHeldScore(owner, heldDistance);
        // A target that has just become invalid is replaced at once, without waiting for the
        // search time.
        if (heldScore < 0)
            searchDue = true;
        // While the weapon is not ready the vehicle does not search; it stands if it holds a
        // target, and otherwise goes on with its order.
        if ((fireState & NOT_READY) != 0)
        {
            if (m_wTarget != 0)
                Stand(owner);
            else
                VehicleIdle(owner);
            return 0;
        }
        if (searchDue)
        {
            const SWarriorGridResult found = GridSearch(owner, m_wTarget);
            if (found.m_iBest == 0)
            {
                m_uNextSearch = tick + VEHICLE_SEARCH_WITHOUT;
                m_wTarget = 0;
                VehicleIdle(owner);
                return 0;
            }
            m_uNextSearch = tick + VEHICLE_SEARCH_WITH_TARGET;
            // The best find is out of range. The vehicle does not chase it but carries on with its
            // order.
            if (found.m_iScore <= VEHICLE_SCORE_IN_RANGE)
            {
                m_wTarget = 0;
                VehicleIdle(owner);
                return 0;
            }
            // The held target is kept against an equal or lower score unless it is more than twice
            // as far: held at 12 cells against a find at 6 it stays, at 13 it is replaced. This
            // avoids switching between similar targets.
            const bool keepHeld = m_wTarget != 0 && heldScore >= found.m_iScore && heldDistance <= 2 * found.m_iDistance;
            if (!keepHeld)
                m_wTarget = uint16_t(found.m_iBest);
            // Set before each attack so that VehicleResume later orders the interrupted walk
            // again.
            m_byStateBits |= WALKING_TO_ATTACK;
            AttackTarget(owner);
            return 0;
        }
        if (m_wTarget != 0 && heldScore > VEHICLE_SCORE_IN_RANGE)
        {
            m_byStateBits |= WALKING_TO_ATTACK;
            AttackTarget(owner);
            return 0;
        }
        // Before the next search is due, a held target that has left the range scores 8 or less
        // and is given up.
        m_wTarget = 0;
        VehicleIdle(owner);
        return 0;
    }
    case WALK_ONLY: VehicleResume(owner); return 0;
    case ATTACK_GIVEN: return UpdateAttackGiven(owner, tick, fireState);
    default:
        m_byMode = FREE;
        Finish(owner);
        return 0;
    }
}

int32_t CWarriorBehavior::ChooseAttackPosition(const IMovingEntity& owner, const IEntity& target) const
{
    const int rings = GetDescriptor().m_iMaxRange < SHORT_SPIRAL_RINGS ? GetDescriptor().m_iMaxRange : SHORT_SPIRAL_RINGS;
    // The start of the ring after the last wanted one is the exclusive end of the loop. The spiral
    // runs outwards from the target, so the first free cell found lies in the innermost ring that
    // has one.
    const int last = ShortSpiralRingStart(rings + 1);
    for (int i = 0; i < last; ++i)
    {
        const int x = target.GetX() + g_aShortSpiral[size_t(i)].m_cDx;
        const int y = target.GetY() + g_aShortSpiral[size_t(i)].m_cDy;
        // The bounds test must come before CanStandAt, which turns the coordinates into a cell
        // index without checking them. A result of 0 means that no cell was free.
        if (g_WorldManager.HasLayers() && g_WorldManager.IsInside(x, y) && CanStandAt(owner, x, y))
            return int32_t(PackMapPos(x, y));
    }
    return 0;
}

// Carries out an order to attack one given entity: it picks a cell around the victim, walks there
// and attacks once in range. The order finishes when the victim is gone, no cell was found or the
// vehicle cannot fire.
uint8_t CWarriorBehavior::UpdateAttackGiven(IMovingEntity& owner, uint32_t tick, uint32_t fireState)
{
    const IEntity* target = g_pMapObjectMgr != nullptr && m_wTarget <= g_pMapObjectMgr->GetHighestMark()
                                ? EntityOf(m_wTarget)
                                : nullptr;
    if (target == nullptr)
    {
        Finish(owner);
        return 0;
    }
    if (m_iWalkTarget == 0)
    {
        m_iWalkTarget = ChooseAttackPosition(owner, *target);
        if (m_iWalkTarget != 0)
        {
            m_byStateBits |= WALKING_TO_ATTACK;
            WalkTo(owner, m_iWalkTarget);
        }
    }
    if (tick >= m_uNextSearch)
    {
        if (!target->HasStateFlags(EntityFlag::COMMANDABLE))
        {
            Finish(owner);
            return 0;
        }
        const int32_t position = ChooseAttackPosition(owner, *target);
        // If the victim has moved, the vehicle follows to a new cell; if no cell is free now, it
        // keeps the earlier one.
        if (position != m_iWalkTarget && position != 0)
        {
            m_iWalkTarget = position;
            WalkTo(owner, m_iWalkTarget);
        }
    }
    if (m_iWalkTarget == 0 || (fireState & CANNOT_FIRE) != 0)
    {
        Finish(owner);
        return 0;
    }
    // Range is tested at each update, so the attack may begin before the chosen cell is reached.
    if (!IsInRange(owner, *target))
    {
        VehicleResume(owner);
        return 0;
    }
    if ((fireState & NOT_READY) != 0)
    {
        Stand(owner);
        return 0;
    }
    m_byStateBits |= WALKING_TO_ATTACK;
    AttackTarget(owner);
    return 0;
}

bool CWarriorBehavior::CanStandAt(const IMovingEntity&, int x, int y) const
{
    const int cell = g_WorldManager.GetCellIndex(x, y);
    // A cell is free if no moving entity is entered there and it is not blocked; the caller must
    // have made sure that it lies on the map.
    return g_WorldManager.GetMovingEntityId(cell) == 0 && !g_WorldManager.HasFlag(cell, CellFlag::BLOCKED);
}
