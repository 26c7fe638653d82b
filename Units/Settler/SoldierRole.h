#pragma once
// The role of every fighting settler (swordsmen, bowmen, medics, axe and
// blowgun warriors) and the base of the squad leader's, the shaman's and
// the saboteur's: the warrior behaviour picks targets and walks, this role
// swings, shoots, heals, freezes its victims, and runs the own list of
// points that the player's move, patrol and guard commands build.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/SelectableSettlerRole.h"
#include "Units/Settler/WarriorBehavior.h"

struct SSettlerTypeInfo;

// What a soldier's stream leaves out and a game going on bit for bit after
// a load needs: the behaviour's whole state and the list its swing came from.
struct SSoldierContinuation
{
    SWarriorState m_Behavior;
    int8_t m_cOverrideList = -1;  // the type's list index of the override part, -1 none
    int32_t m_iAnchor = -1;       // the squad leader's anchor; -1 for the others
};

class CSoldierRole : public ISelectableSettlerRole, public CWarriorBehavior
{
public:
    static constexpr const char* CLASS_NAME = "CSoldierRole";
    static constexpr uint32_t VERSION = 1;
    // The own list holds at most this many parts; further appends are refused.
    static constexpr size_t MAX_OWN_PARTS = 255;
    static uint32_t s_uClassID;

    // Command flags of event 17.
    static constexpr uint32_t COMMAND_PATROL = 0x01;
    static constexpr uint32_t COMMAND_APPEND = 0x02;
    static constexpr uint32_t COMMAND_DESTINATION = 0x04;
    static constexpr uint32_t COMMAND_GUARD = 0x08;
    static constexpr int COMMAND_GO_TO = 13;

    CSoldierRole() = default;
    explicit CSoldierRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void AfterLoad(CSettler& settler) override;
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override;
    void LogicUpdateJob(CSettler& settler) override;
    void NextJobPart(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool Release(CSettler& settler, int reason) override;
    int GetRoleType() const override { return RoleKind::SOLDIER; }
    CWarriorBehavior* GetWarriorBehavior() override { return this; }
    int GetBadgeIcon() const override;

    // Fills the own list with a walk to (x, y) by the command flags.
    void BuildCommandList(CSettler& settler, int x, int y, uint32_t flags);
    const CJobList& GetOwnList() const { return m_OwnList; }
    virtual SSoldierContinuation GetContinuation() const;
    // False (and nothing changed) for values the role cannot hold.
    virtual bool SetContinuation(CSettler& settler, const SSoldierContinuation& state);
    bool HasOverridePart() const { return m_pOverride != nullptr; }
    void DropOverride() { m_pOverride = nullptr; }

    // The damage of one swing on a victim, before the victim's own armour:
    // the type's damage scaled by the player's strength on this land, with
    // bloodlust and the squad leader's bonus.
    int ComputeDamage(const CSettler& settler) const;

protected:
    uint8_t Step(IMovingEntity& owner) override;
    void Stand(IMovingEntity& owner) override;
    void Attack(IMovingEntity& owner, int target, uint32_t attackKind) override;
    void Finish(IMovingEntity& owner) override;

    // The settler behind the behaviour's owner.
    static CSettler& AsSettler(IMovingEntity& owner);
    void HandleStepResult(CSettler& settler, int result);
    // Starts the type's job list `index` part 0 as the override part against
    // the victim.
    void StartOverride(CSettler& settler, int listIndex, int victim);
    // The strike that ends a swing, and the heal.
    void Strike(CSettler& settler);
    void HealTarget(CSettler& settler);
    void RestartFree(CSettler& settler);
    const SSettlerTypeInfo& TypeInfo(const CSettler& settler) const;

private:
    // The stored fields after the selectable part.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    void GoToBuilding(CSettler& settler, int building);
    void StartOwnList(CSettler& settler);
    // The settler's current part within the own list, 0 when it runs another.
    uint8_t OwnListIndex() const;

    bool m_bOwnListActive = false;
    bool m_bPendingOverride = false;  // from the stream, until AfterLoad
    uint8_t m_byLoadedIndex = 0;      // from the stream, until AfterLoad
    const CEntityTask* m_pOverride = nullptr;
    int8_t m_cOverrideList = -1;
    CJobList m_OwnList;
    const SSettlerTypeInfo* m_pTypeInfo = nullptr;
};
