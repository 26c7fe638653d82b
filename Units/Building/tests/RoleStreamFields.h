#pragma once
// Every stored number of a building role's stream, changed one at a time
// (0 and 1 swapped, any other number one less): the changed stream is
// either refused, by the reader or by the check against its building, or
// not read to its end, or it loads into a role that stores exactly the
// changed stream again. A
// field that is saved but not loaded, loaded into another member or taken
// without its check stores back something else, and is named.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingRole.h"

namespace RoleStreamFields
{
inline std::vector<std::string> Split(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;)
        tokens.push_back(t);
    return tokens;
}

inline std::string Join(const std::vector<std::string>& tokens)
{
    std::string text;
    for (const std::string& t : tokens)
        text += " " + t + " ";
    return text;
}

// The fields whose changed value did not come back, as "field i: a -> b
// stored as c"; the indices in skip are left as they are: the versions,
// whose older values read older layouts, the constants read and dropped,
// and the lengths of fixed tables, which a reader takes shorter or longer.
inline std::vector<std::string> FieldsThatDoNotComeBack(const IBuildingRole& role, int kind, const CBuilding& building,
                                                        const std::set<size_t>& skip)
{
    std::ostringstream stored;
    role.Store(stored);
    const std::vector<std::string> tokens = Split(stored.str());
    std::vector<std::string> faults;
    int loaded = 0;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        char* end = nullptr;
        const long long value = std::strtoll(tokens[i].c_str(), &end, 10);
        if (skip.count(i) || *end != '\0')
            continue;
        std::vector<std::string> changed = tokens;
        changed[i] = std::to_string(value == 0 ? 1 : value == 1 ? 0 : value - 1);
        std::istringstream in(Join(changed));
        try
        {
            const std::unique_ptr<IBuildingRole> copy = GetBuildingMgr().LoadBuildingRole(in, kind);
            if (!copy)
                continue;
            // A shorter list leaves numbers behind, which the next object of
            // the chunk would not read.
            in >> std::ws;
            if (!in.eof())
                continue;
            copy->CheckLoaded(building);
            std::ostringstream again;
            copy->Store(again);
            ++loaded;
            const std::vector<std::string> back = Split(again.str());
            if (back != changed)
            {
                std::string where;
                for (size_t j = 0; j < std::min(back.size(), changed.size()); ++j)
                    if (back[j] != changed[j])
                        where += " [" + std::to_string(j) + "] " + back[j];
                faults.push_back("field " + std::to_string(i) + ": " + tokens[i] + " -> " + changed[i] +
                                 " stored as" + (where.empty() ? " a stream of another length" : where));
            }
        }
        catch (const CKZInvalidMapException&)
        {
        }
    }
    // A stream that loads with no field changed would make the check vacuous.
    EXPECT_GT(loaded, 0) << "no changed stream loaded at all";
    return faults;
}
}  // namespace RoleStreamFields
