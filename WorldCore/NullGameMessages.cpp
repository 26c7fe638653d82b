// The program's one null game messages.

#include "WorldCore/IGameMessages.h"

IGameMessages& IGameMessages::Null()
{
    static CNullGameMessages s_Null;
    return s_Null;
}
