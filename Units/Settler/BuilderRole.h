#pragma once
// The builder: called by a building site, it walks to the next free
// builder position around the site and works there, adding each cycle of
// its work animation to the site's progress while the site has material.

#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/SiteWorkerRole.h"

class CBuilderRole final : public TPersistentRole<CBuilderRole, ISiteWorkerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CBuilderRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::BUILDER;
    static constexpr int LIST_WORK = 137;

    CBuilderRole() = default;
    explicit CBuilderRole(std::istream& stream);

    void LogicUpdateJob(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool Release(CSettler& settler, int reason) override;

    bool IsAtSite() const { return m_byAtSite != 0; }
    int GetWorkDirection() const { return m_byWorkDirection; }

private:
    friend TPersistentRole;
    // The stored fields after the base part and the version.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_byWorkDirection);
        v.Field(self.m_byAtSite);
    }

    uint8_t m_byWorkDirection = 0;
    uint8_t m_byAtSite = 0;
};
