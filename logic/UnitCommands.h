#pragma once
// What the player commands do to units: moves and groups through the group
// manager, type changes through the settlers.

#include "logic/IUnitCommands.h"

class CUnitCommands final : public IUnitCommands
{
public:
    void MoveUnits(int count, const uint16_t* ids, int x, int y, int32_t flags) override;
    void ClearGroup(int player, int group) override;
    void RemoveFromAllGroups(int id) override;
    void AddToGroup(int player, int group, int id) override;
    void ChangeSettlerType(int settler, int type, bool restart, bool registerWorker) override;
};

CUnitCommands& GetUnitCommands();
