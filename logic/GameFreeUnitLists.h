#pragma once
// The heads of the settler manager's free lists for the nearest-unit
// search. The vehicles are not built yet: their lists stay the null's.

#include "WorldCore/IFreeUnitLists.h"

class CGameFreeUnitLists final : public IFreeUnitLists
{
public:
    int GetFirstFreeSettler(int settlerType, int player) const override;
    int GetFirstFreeVehicle(int player, int vehicleType) const override;
};

CGameFreeUnitLists& GetGameFreeUnitLists();
