#pragma once
// What the statistics read of the building data: a building type's three
// construction costs (stone, boards, gold, in the record's order). The
// computer players are not built yet: their flag and levels stay the
// null's "no computer players".

#include "logic/IStatisticSources.h"

class CGameStatisticSources final : public IStatisticSources
{
public:
    void GetConstructionCosts(int people, int buildingType, int32_t (&costs)[3]) const override;
    bool GetAIFlag() const override;
    int GetAIPlayerLevel(int player) const override;
};

CGameStatisticSources& GetGameStatisticSources();
