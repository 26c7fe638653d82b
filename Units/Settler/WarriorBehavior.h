#pragma once
// The fighting part every fighting unit carries beside its main class:
// tick by tick it keeps or drops its target, searches a new one, attacks,
// walks closer, steps back or goes on with the commanded walk. What the
// unit does physically (a walk step, standing, the attack, going idle) is
// the host's: it derives from this class and supplies the four callbacks.
// Kind, reach and eagerness come from a fixed table of twenty descriptors.

#include <cstdint>

class IEntity;
class IMovingEntity;

// A found target: the entity and the cell to walk to (or its own cell).
struct SWarriorFind
{
    int m_iTarget = 0;
    int32_t m_iPosition = -1;
};

// Everything the behaviour holds, for a saved game's continuation.
struct SWarriorState
{
    uint8_t m_byDescriptor = 0;
    uint8_t m_byMode = 0;
    uint8_t m_byStateBits = 0;
    uint16_t m_wTarget = 0;
    int32_t m_iWalkTarget = -1;
    uint32_t m_uCommand = 0;
    uint32_t m_uNextSearch = 0;
    bool m_bWalkPending = false;  // not saved: set by StartLoaded only
};

// The grid search's answer (vehicles).
struct SWarriorGridResult
{
    int m_iBest = 0;
    int m_iScore = 0;
    int m_iDistance = 0;
    int m_iNearestImportant = 0;
};

enum class EWarriorPreTest : uint8_t
{
    ENEMY_IN_BLOCK,
    ENEMY_PLAYER_IN_BLOCK,
    ALWAYS,
};

enum class EWarriorRangeTest : uint8_t
{
    IN_RANGE,
    HEAL_OR_ENEMY,
    NEVER,
};

enum class EWarriorSearch : uint8_t
{
    IN_RANGE,
    NEAR,
    ADJACENT,
    WOUNDED_OR_ADJACENT,
    NEAR_OR_WOUNDED,
    BUILDING_OR_IN_RANGE,
    BUILDING_SPOT_NEAR,
    BUILDING_SPOT,
    BUILDING_SPOT_FAR,
};

struct SWarriorDescriptor
{
    static constexpr int CATEGORIES = 15;

    EWarriorPreTest m_PreTest = EWarriorPreTest::ENEMY_IN_BLOCK;
    EWarriorRangeTest m_RangeTest = EWarriorRangeTest::IN_RANGE;
    EWarriorSearch m_InRangeSearch = EWarriorSearch::IN_RANGE;
    EWarriorSearch m_NearSearch = EWarriorSearch::NEAR;
    uint32_t m_uAttackKind = 4;
    uint32_t m_uTargetMask = 0;
    int32_t m_iReach = 0;
    int32_t m_iMinRange = 0;
    int32_t m_iMaxRange = 0;
    int32_t m_iSearchRadius = 0;
    int32_t m_aiPriority[CATEGORIES] = {};
};

class CWarriorBehavior
{
public:
    static constexpr int DESCRIPTOR_COUNT = 20;

    // Modes.
    static constexpr uint8_t FREE = 0;
    static constexpr uint8_t WALK_FIGHTING = 1;
    static constexpr uint8_t WALK_ONLY = 4;
    static constexpr uint8_t ATTACK_GIVEN = 5;
    static constexpr uint8_t HOLD = 6;
    static constexpr uint8_t FOLLOW = 7;
    static constexpr uint8_t DONE = 8;

    // State bits.
    static constexpr uint8_t WALKING_TO_ATTACK = 0x01;  // vehicles
    static constexpr uint8_t WALKING_TO_NEAR = 0x02;    // soldiers

    // Command word: the mode bits, and the walk flags a walk keeps.
    static constexpr uint32_t COMMAND_MODE_BITS = 0x700000;
    static constexpr uint32_t COMMAND_WALK_FLAGS = 0x1060;
    static constexpr uint32_t WALK_FLAG_APPROACH = 0x2000;
    // A walk result with one of these bits: the walk has ended.
    static constexpr uint32_t WALK_ENDED = 0x70;

    // Fire state of a vehicle.
    static constexpr uint32_t NOT_READY = 0x01;
    static constexpr uint32_t CANNOT_FIRE = 0x02;

    CWarriorBehavior() = default;
    virtual ~CWarriorBehavior() = default;
    CWarriorBehavior(const CWarriorBehavior&) = delete;
    CWarriorBehavior& operator=(const CWarriorBehavior&) = delete;

    static const SWarriorDescriptor& GetDescriptor(int index);
    // The descriptor index for a unit of this category and settler type.
    static int DescriptorIndexFor(int category, int settlerType);

    virtual void Start(IMovingEntity& owner, int32_t target, uint32_t command);
    // Start for a unit just loaded: the walk is ordered at its first update,
    // unless the saved game's continuation puts the whole state back first
    // (the walker's loaded route then stays as it was).
    void StartLoaded(IMovingEntity& owner, int32_t target, uint32_t command);
    uint8_t UpdateSoldier(IMovingEntity& owner, uint32_t tick);
    uint8_t UpdateVehicle(IMovingEntity& owner, uint32_t tick, uint32_t fireState);
    bool IsValidEnemy(const IMovingEntity& owner, const IEntity& target) const;
    bool IsInRange(const IMovingEntity& owner, const IEntity& target) const;

    // Target validity for a descriptor and the owner's player.
    static bool IsValidTarget(const SWarriorDescriptor& descriptor, int ownerPlayer, const IEntity& target);
    // The searches, visible for the tests and the grid search's callers.
    SWarriorFind Search(const IMovingEntity& owner, EWarriorSearch search) const;
    bool PreTest(const IMovingEntity& owner) const;
    bool RangeTest(const IMovingEntity& owner, int targetId) const;
    SWarriorFind StepBack(const IMovingEntity& owner) const;
    // The best attack spot of a hostile building within the radius: one
    // under the owner at once, else the nearest within reach.
    SWarriorFind SearchBuildingSpot(const IMovingEntity& owner, int radius, int reach) const;
    SWarriorGridResult GridSearch(const IMovingEntity& owner, int heldTarget) const;
    // The distance to the position; walks there unless the walker already
    // heads close to it while the owner is still far.
    int WalkTowards(IMovingEntity& owner, int32_t position) const;

    const SWarriorDescriptor& GetDescriptor() const { return GetDescriptor(m_byDescriptor); }
    int GetDescriptorIndex() const { return m_byDescriptor; }
    uint8_t GetMode() const { return m_byMode; }
    uint8_t GetStateBits() const { return m_byStateBits; }
    int GetTarget() const { return m_wTarget; }
    int32_t GetWalkTarget() const { return m_iWalkTarget; }
    uint32_t GetCommandWord() const { return m_uCommand; }
    uint32_t GetNextSearch() const { return m_uNextSearch; }

    // The continuation of a saved game puts back what the role streams
    // leave out; false for values no behaviour holds.
    SWarriorState GetState() const;
    bool SetState(const SWarriorState& state);
    // The stored command, before the loaded unit restarts it with Start.
    void RestoreCommand(int32_t walkTarget, uint32_t command);

    // The host's callbacks: one walk step (its walk result), standing on
    // the spot, one attack of the kind on the target, back to idle.
    virtual uint8_t Step(IMovingEntity& owner) = 0;
    virtual void Stand(IMovingEntity& owner) = 0;
    virtual void Attack(IMovingEntity& owner, int target, uint32_t attackKind) = 0;
    virtual void Finish(IMovingEntity& owner) = 0;

protected:
    // Whether the unit may stand on the cell to attack from there (vehicles
    // override it with their placement rule); by default a free map cell.
    virtual bool CanStandAt(const IMovingEntity& owner, int x, int y) const;

    void SetMode(uint8_t mode) { m_byMode = mode; }

private:
    // The fields Start sets; true when a walk is to be ordered.
    bool StartFields(const IMovingEntity& owner, int32_t target, uint32_t command);
    void OrderPendingWalk(IMovingEntity& owner);
    uint32_t WalkFlags() const { return (m_uCommand & COMMAND_WALK_FLAGS) | WALK_FLAG_APPROACH; }
    bool WalkerHeadsFor(const IMovingEntity& owner, int32_t position) const;
    void WalkTo(IMovingEntity& owner, int32_t position) const;
    void AttackTarget(IMovingEntity& owner);
    // Steps 3 and 4 of the free and commanded walk modes.
    uint8_t ResumeWalk(IMovingEntity& owner);
    uint8_t UpdateFollow(IMovingEntity& owner);
    void VehicleIdle(IMovingEntity& owner);
    void VehicleResume(IMovingEntity& owner);
    int VehicleHeldScore(const IMovingEntity& owner, int& distance);
    uint8_t UpdateAttackGiven(IMovingEntity& owner, uint32_t tick, uint32_t fireState);
    int32_t ChooseAttackPosition(const IMovingEntity& owner, const IEntity& target) const;

    uint8_t m_byDescriptor = 0;
    uint8_t m_byMode = FREE;
    uint8_t m_byStateBits = 0;
    uint16_t m_wTarget = 0;
    int32_t m_iWalkTarget = -1;
    uint32_t m_uCommand = 0;
    uint32_t m_uNextSearch = 0;
    bool m_bWalkPending = false;  // not saved: set by StartLoaded only
};
