// The program's one null game session.

#include "WorldCore/IGameSession.h"

IGameSession& IGameSession::Null()
{
    static CNullGameSession s_Null;
    return s_Null;
}
