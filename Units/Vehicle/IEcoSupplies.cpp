// The program's one null economy supplies.

#include "Units/Vehicle/IEcoSupplies.h"

IEcoSupplies& IEcoSupplies::Null()
{
    static CNullEcoSupplies s_Null;
    return s_Null;
}
