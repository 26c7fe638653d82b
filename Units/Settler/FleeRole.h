#pragma once
// The role of an economy worker on another player's territory: it walks
// towards land of its own player and, once there, gets the role of its
// type back and becomes a free worker of its sector. Four attempts to find
// a way out; the fifth need of a new target kills it.

#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/SettlerRole.h"

class CFleeRole final : public TPersistentRole<CFleeRole, ISettlerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CFleeRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::FLEE;

    CFleeRole() = default;
    explicit CFleeRole(std::istream& stream);

    void AfterLoad(CSettler& settler) override;
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override;
    void LogicUpdate(CSettler& settler) override;
    void LogicUpdateJob(CSettler&) override {}
    void UpdateJob(CSettler&) override {}
    void NextJobPart(CSettler& settler) override { TakeJob(settler); }
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool ReRegister(CSettler&) override { return false; }
    bool Release(CSettler&, int) override { return false; }

private:
    friend TPersistentRole;
    // Nothing is stored after the base part and the version.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf&, TVisitor&)
    {
    }
    // A new walk target; false when none was found.
    bool FindTarget(CSettler& settler, int32_t& target, bool& random);
};
