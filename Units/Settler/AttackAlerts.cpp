/*
 * Keeps a fixed table of recently hit places: a hit close to an active record stays silent, any
 * other hit takes the first free record and shows the warning.
 */
#include "Units/Settler/AttackAlerts.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/PlayerTables.h"

CAttackAlerts::SRecord CAttackAlerts::s_aRecords[RECORD_COUNT];

void CAttackAlerts::Alert(int x, int y)
{
    if (g_pGameInfoRecord == nullptr)
        return;
    const int32_t now = int32_t(g_pGameInfoRecord->m_uTick);
    SRecord* free = nullptr;
    for (SRecord& record : s_aRecords)
    {
        // The expiry tick itself is still quiet: a record made at tick 1000 expires at 1420 and
        // lapses at 1421.
        if (record.m_bActive && record.m_iExpiry < now)
            record.m_bActive = false;
        if (record.m_bActive)
        {
            if (GetHexDistance(record.m_iX - x, record.m_iY - y) <= QUIET_DISTANCE)
                return;
            continue;
        }
        if (free == nullptr)
            free = &record;
    }
    // With every record active, a hit somewhere new goes unannounced.
    if (free == nullptr)
        return;
    *free = SRecord{true, x, y, now + QUIET_TICKS};
    Service<IGameMessages>().ShowWarningMessageAt(IGameMessages::UNDER_ATTACK, LocalPlayer, x, y);
}

void CAttackAlerts::Reset()
{
    for (SRecord& record : s_aRecords)
        record = SRecord{};
}
