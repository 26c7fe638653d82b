#pragma once
// The builder: called by a building site, it walks to the next free
// builder position around the site and works there, adding each cycle of
// its work animation to the site's progress while the site has material.

#include "Units/Settler/SiteWorkerRole.h"

class CBuilderRole final : public ISiteWorkerRole
{
public:
    static constexpr const char* CLASS_NAME = "CBuilderRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int LIST_WORK = 137;
    static uint32_t s_uClassID;

    CBuilderRole() = default;
    explicit CBuilderRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdateJob(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool Release(CSettler& settler, int reason) override;
    int GetRoleType() const override { return RoleKind::BUILDER; }

    bool IsAtSite() const { return m_byAtSite != 0; }
    int GetWorkDirection() const { return m_byWorkDirection; }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);

    uint8_t m_byWorkDirection = 0;
    uint8_t m_byAtSite = 0;
};
