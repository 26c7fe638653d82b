#pragma once
// Reads the computer players' own records of the buildings for the
// settler manager: the soldier a computer player linked to a building.

#include "Units/Settler/ISettlerAIRecords.h"

class CSettlerAIRecords final : public ISettlerAIRecords
{
public:
    // 0 for a record that is not the computer players' own.
    int GetLinkedSoldier(const IEntityAIRecord& record) override;
};
