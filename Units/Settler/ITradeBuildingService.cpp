// The program's one null trading buildings.

#include "Units/Settler/ITradeBuildingService.h"

ITradeBuildingService& ITradeBuildingService::Null()
{
    static CNullTradeBuildingService s_Null;
    return s_Null;
}
