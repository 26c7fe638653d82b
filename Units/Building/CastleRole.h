#pragma once
// The role of a finished castle: a military building in everything but
// its role kind and its picture, which stands on the castle's base.

#include "Units/Building/MilitaryBuildingRole.h"

class CCastleRole final : public CMilitaryBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CCastleRole";
    static uint32_t s_uClassID;

    CCastleRole() = default;
    explicit CCastleRole(std::istream& stream) : CMilitaryBuildingRole(stream) {}

    uint32_t GetClassID() const override { return s_uClassID; }
    int GetRoleKind() const override;
};
