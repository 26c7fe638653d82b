#pragma once
// The house worker: works inside or beside its building, playing the job
// lists its building sends: moving its drawing position about the
// workplace, taking goods from the building's piles and putting products
// on them, producing, healing, and adding construction goods to a vehicle.

#include "Units/Settler/HomeWorkerRole.h"

class CHouseWorkerRole final : public IHomeWorkerRole
{
public:
    static constexpr const char* CLASS_NAME = "CHouseWorkerRole";
    static constexpr uint32_t VERSION = 1;
    static uint32_t s_uClassID;

    CHouseWorkerRole() = default;
    explicit CHouseWorkerRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdateJob(CSettler& settler) override;
    void UpdateJob(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    int GetRoleType() const override { return RoleKind::HOUSE_WORKER; }

    float GetStepX() const { return m_Step.m_fX; }
    float GetStepY() const { return m_Step.m_fY; }

private:
    // The stored fields after the base part.
    template <class TSelf, class TVisitor, class TStream>
    static void Fields(TSelf& self, TVisitor& v, TStream& stream);

    SVirtualStep m_Step;
};
