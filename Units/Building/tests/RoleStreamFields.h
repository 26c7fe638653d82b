#pragma once
// The stream-field check for a building role: each changed stream is read
// by the building manager's role loader and checked against the building.

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/tests/StreamFields.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingRole.h"

namespace RoleStreamFields
{
using StreamFields::Split;

inline std::vector<std::string> FieldsThatDoNotComeBack(const IBuildingRole& role, int kind, const CBuilding& building,
                                                        const std::set<size_t>& skip)
{
    std::ostringstream stored;
    role.Store(stored);
    return StreamFields::FieldsThatDoNotComeBack(stored.str(), skip, [&](std::istream& in) {
        const std::unique_ptr<IBuildingRole> copy = GetBuildingMgr().LoadBuildingRole(in, kind);
        if (!copy)
            throw CKZInvalidMapException();
        copy->CheckLoaded(building);
        std::ostringstream again;
        copy->Store(again);
        return again.str();
    });
}
}  // namespace RoleStreamFields
