#pragma once
// The stand-in for a role kind whose class is not part of a game's build:
// the settler idles on its type's default list, answers every event with a
// wake-up, and is stored under the kind's own class id with the base part.
// This build has a class for every kind; a saved game whose continuation
// chunk lists settlers in this form loads them as their role's initial state.

#include "Units/Settler/SettlerRole.h"

class CNullSettlerRole final : public ISettlerRole
{
public:
    explicit CNullSettlerRole(int roleKind);

    // The fixed class id of the kind's class, 0 for a kind without one.
    static uint32_t GetKindClassID(int roleKind);

    uint32_t GetClassID() const override { return GetKindClassID(m_iRoleKind); }
    void AfterLoad(CSettler& settler) override;
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override;
    void LogicUpdateJob(CSettler& settler) override;
    void NextJobPart(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    int GetRoleType() const override { return m_iRoleKind; }

private:
    int m_iRoleKind;
};
