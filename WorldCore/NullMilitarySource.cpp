// The program's one null military source.

#include "WorldCore/IMilitarySource.h"

IMilitarySource& IMilitarySource::Null()
{
    static CNullMilitarySource s_Null;
    return s_Null;
}
