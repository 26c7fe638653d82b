// The named nulls of the services the vehicles reach.

#include "Units/Vehicle/IAmmunitionSupply.h"
#include "Units/Vehicle/IFoundationSupply.h"

IFoundationSupply& IFoundationSupply::Null()
{
    static CNullFoundationSupply s_Null;
    return s_Null;
}

IAmmunitionSupply& IAmmunitionSupply::Null()
{
    static CNullAmmunitionSupply s_Null;
    return s_Null;
}
