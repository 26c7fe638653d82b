#include "logic/EcoSectorSettlers.h"

#include "economy/ESMgr.h"
#include "economy/EcoSector.h"

int CEcoSectorSettlers::FindNearestFreeSettler(int sector, int settlerType, int x, int y)
{
    const CEcoSector* found = g_ESMgr.GetSector(sector);
    return found ? found->FindNearestFreeSettler(settlerType, x, y) : 0;
}

void CEcoSectorSettlers::RemoveFreeSettler(int sector, int settlerId) { g_ESMgr.RemoveFreeSettler(sector, settlerId); }

// The sectors link their free settlers through the listed entities' own
// link words; an entity that is no settler cannot be unlinked without
// touching it, so the sector keeps the id and the trace says so.
void CEcoSectorSettlers::DiscardFreeSettlerId(int, int) { m_ForeignId(); }

CEcoSectorSettlers& GetEcoSectorSettlers()
{
    static CEcoSectorSettlers s_Settlers;
    return s_Settlers;
}
