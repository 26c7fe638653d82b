#pragma once
// What player commands do to units through the group manager and the
// settlers: moves, groups and type changes. Group numbers are checked by
// the group manager. The null moves and groups nothing.

#include <cstdint>

class IUnitCommands
{
public:
    virtual ~IUnitCommands() = default;

    virtual void MoveUnits(int count, const uint16_t* ids, int x, int y, int32_t flags) = 0;
    virtual void ClearGroup(int player, int group) = 0;
    virtual void RemoveFromAllGroups(int id) = 0;
    virtual void AddToGroup(int player, int group, int id) = 0;
    // The settler takes the type (restart: its job starts again; register:
    // as a worker of its sector).
    virtual void ChangeSettlerType(int settler, int type, bool restart, bool registerWorker) = 0;

    static IUnitCommands& Null();
};
