#pragma once
// The squad leader: a soldier that keeps the soldiers of its group in
// formation around its own goal, at most once every 45 ticks, and returns
// to its anchor when it has strayed from it; its members strike harder
// while it leads them (the group's led-member bit).

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/SoldierRole.h"

class CSquadLeaderRole final : public TPersistentRole<CSquadLeaderRole, CSoldierRole>
{
public:
    static constexpr const char* CLASS_NAME = "CSquadLeaderRole";
    static constexpr uint32_t VERSION = 2;
    static constexpr int KIND = RoleKind::SQUAD_LEADER;
    static constexpr uint32_t FORMATION_PERIOD = 45;

    CSquadLeaderRole() = default;
    explicit CSquadLeaderRole(std::istream& stream);

    void LogicUpdateJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void Start(IMovingEntity& owner, int32_t target, uint32_t command) override;
    SSoldierContinuation GetContinuation() const override;
    bool SetContinuation(CSettler& settler, const SSoldierContinuation& state) override;

    // The formation radius for a group of n: floor(sqrt(n) * 0.75 + 3) in
    // whole numbers.
    static int SquadRadius(int members);
    // Places the group's members around the leader's goal.
    void LeadSquad(CSettler& settler);
    int GetGroup() const { return m_wGroupMask >> 12; }
    int32_t GetAnchor() const { return m_iAnchor; }
    int32_t GetLastCentre() const { return m_iLastCentre; }

protected:
    uint8_t Step(IMovingEntity& owner) override;
    void Stand(IMovingEntity& owner) override;
    void Attack(IMovingEntity& owner, int target, uint32_t attackKind) override;

private:
    friend TPersistentRole;
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_uNextFormation);
        v.Field(self.m_uSpare);
        v.Field(self.m_iLastCentre);
    }

    uint32_t m_uNextFormation = 0;
    uint32_t m_uSpare = 0;
    int32_t m_iLastCentre = 0;
    int32_t m_iAnchor = -1;  // not stored
};
