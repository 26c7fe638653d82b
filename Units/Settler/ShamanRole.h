#pragma once
// The shaman of the Dark Tribe: it does not strike; its swing enslaves the
// victim a few ticks later through a future event, shown by the slave
// effect over the victim.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/SoldierRole.h"

class CShamanRole final : public TPersistentRole<CShamanRole, CSoldierRole>
{
public:
    static constexpr const char* CLASS_NAME = "CShamanRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::SHAMAN;
    static constexpr int ENSLAVE_EVENT = 8;
    static constexpr int ENSLAVE_DELAY = 5;
    static constexpr int SLAVE_EFFECT = 76;
    static constexpr int SLAVE_SOUND = 84;

    CShamanRole() = default;
    explicit CShamanRole(std::istream& stream);

    void LogicUpdateJob(CSettler& settler) override;

protected:
    void Attack(IMovingEntity& owner, int target, uint32_t attackKind) override;

private:
    friend TPersistentRole;
    // Its stored part is the version alone.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf&, TVisitor&)
    {
    }
};
