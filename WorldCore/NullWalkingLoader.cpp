// The program's one null walker loader.

#include "WorldCore/IWalkingLoader.h"

IWalkingLoader& IWalkingLoader::Null()
{
    static CNullWalkingLoader s_Null;
    return s_Null;
}
