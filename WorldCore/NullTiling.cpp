// The program's one null tiling.

#include "WorldCore/ITiling.h"

ITiling& ITiling::Null()
{
    static CNullTiling s_Null;
    return s_Null;
}
