#pragma once
// The role of every fighting settler (swordsmen, bowmen, medics, axe and
// blowgun warriors) and the base of the squad leader's, the shaman's and
// the saboteur's: the warrior behaviour picks targets and walks, this role
// swings, shoots, heals, freezes its victims, and runs the own list of
// points that the player's move, patrol and guard commands build.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/PersistentRole.h"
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

class CSoldierRole : public TPersistentRole<CSoldierRole, ISelectableSettlerRole>, public CWarriorBehavior
{
public:
    static constexpr const char* CLASS_NAME = "CSoldierRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::SOLDIER;
    // The own list holds at most this many parts; further appends are refused.
    static constexpr size_t MAX_OWN_PARTS = 255;

    // Command flags of event 17.
    static constexpr uint32_t COMMAND_PATROL = 0x01;
    static constexpr uint32_t COMMAND_APPEND = 0x02;
    static constexpr uint32_t COMMAND_DESTINATION = 0x04;
    static constexpr uint32_t COMMAND_GUARD = 0x08;
    static constexpr int COMMAND_GO_TO = 13;

    CSoldierRole() = default;
    explicit CSoldierRole(std::istream& stream);

    void AfterLoad(CSettler& settler) override;
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override;
    void LogicUpdateJob(CSettler& settler) override;
    void NextJobPart(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool Release(CSettler& settler, int reason) override;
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
    // Walks to the vehicle through its own list, then goes in on the
    // type's first list as into a building.
    void StartBoardingWalk(CSettler& settler, int32_t boarding) override;
    const SSettlerTypeInfo& TypeInfo(const CSettler& settler) const;

private:
    friend TPersistentRole;
    // The stored fields after the selectable part and the version.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        int32_t walkTarget = self.GetWalkTarget();
        uint32_t command = self.GetCommandWord();
        v.Field(walkTarget);
        v.Field(command);
        v.template Sequence<uint32_t>(self.m_OwnList, FIELD.InRange(0, int64_t(MAX_OWN_PARTS)),
                                      [](auto& visitor, auto& part) { visitor.Object(part); });
        uint8_t index = self.OwnListIndex();
        v.Field(index);
        uint8_t pending = self.m_pOverride != nullptr || self.m_bPendingOverride ? 1 : 0;
        v.Field(pending, FIELD.InRange(0, 1));
        if constexpr (TVisitor::LOADING)
        {
            v.CheckRead(self.m_OwnList.empty() ? index == 0 : index < self.m_OwnList.size());
            self.m_byLoadedIndex = index;
            self.RestoreCommand(walkTarget, command);
            self.m_bPendingOverride = pending != 0;
            self.m_bOwnListActive = !self.m_OwnList.empty();
        }
    }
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
