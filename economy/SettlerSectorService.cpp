#include "economy/SettlerSectorService.h"

#include "economy/ESMgr.h"

void CSettlerSectorService::EndSettlerConversion(int sector, int settlerId)
{
    if (CEcoSector* found = m_Manager.GetSector(sector))
        found->EndSettlerConversion(settlerId);
}

// Only the builders' and diggers' orders come back this way; the carrier
// reserve that the sector's own production command also sets is not theirs.
void CSettlerSectorService::ChangeSettlerProduction(int sector, int settlerType, int delta)
{
    if (CEcoSector* found = m_Manager.GetSector(sector))
        found->ChangeWorkerOrder(settlerType, delta);
}

void CSettlerSectorService::ChangeSpecialistOrder(int sector, int settlerType, int delta)
{
    if (CEcoSector* found = m_Manager.GetSector(sector))
        found->ChangeSpecialistOrder(settlerType, delta);
}

void CSettlerSectorService::RemoveInactiveSettler(int player, int settlerId)
{
    m_Manager.RemoveInactiveSettler(player, settlerId);
}

void CSettlerSectorService::AddSettler(int sector, int settlerType, int settlerId)
{
    if (CEcoSector* found = m_Manager.GetSector(sector))
        found->AddSettler(settlerType, settlerId);
}
