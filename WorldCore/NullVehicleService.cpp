// The program's one null vehicle service.

#include "WorldCore/IVehicleService.h"

IVehicleService& IVehicleService::Null()
{
    static CNullVehicleService s_Null;
    return s_Null;
}
