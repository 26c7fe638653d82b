#pragma once
// The shaman of the Dark Tribe: it does not strike; its swing enslaves the
// victim a few ticks later through a future event, shown by the slave
// effect over the victim.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/SoldierRole.h"

class CShamanRole final : public CSoldierRole
{
public:
    static constexpr const char* CLASS_NAME = "CShamanRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int ENSLAVE_EVENT = 8;
    static constexpr int ENSLAVE_DELAY = 5;
    static constexpr int SLAVE_EFFECT = 76;
    static constexpr int SLAVE_SOUND = 84;
    static uint32_t s_uClassID;

    CShamanRole() = default;
    explicit CShamanRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdateJob(CSettler& settler) override;
    int GetRoleType() const override { return RoleKind::SHAMAN; }

protected:
    void Attack(IMovingEntity& owner, int target, uint32_t attackKind) override;
};
