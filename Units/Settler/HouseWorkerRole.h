#pragma once
// The house worker: works inside or beside its building, playing the job
// lists its building sends: moving its drawing position about the
// workplace, taking goods from the building's piles and putting products
// on them, producing, healing, and adding construction goods to a vehicle.

#include "Units/Settler/HomeWorkerRole.h"
#include "Units/Settler/PersistentRole.h"

class CHouseWorkerRole final : public TPersistentRole<CHouseWorkerRole, IHomeWorkerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CHouseWorkerRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::HOUSE_WORKER;

    CHouseWorkerRole() = default;
    explicit CHouseWorkerRole(std::istream& stream);

    void LogicUpdateJob(CSettler& settler) override;
    void UpdateJob(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;

    float GetStepX() const { return m_Step.m_fX; }
    float GetStepY() const { return m_Step.m_fY; }

private:
    friend TPersistentRole;
    // The stored fields after the base part and the version.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        self.m_Step.Visit(v.GetStream());
    }

    SVirtualStep m_Step;
};
