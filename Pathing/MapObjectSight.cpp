#include "Pathing/MapObjectSight.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/Entity.h"
#include "WorldCore/IBuildingService.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"

CMapObjectSight g_MapObjectSight;

int CMapObjectSight::GetEntityCount() const
{
    return g_pMapObjectMgr ? g_pMapObjectMgr->GetUpperMark() : 0;
}

bool CMapObjectSight::GetEntity(int id, SFogEntity& entity) const
{
    const IEntity* e = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    if (!e)
        return false;
    entity.m_byKind = e->GetKind();
    entity.m_byOwner = uint8_t(e->GetPlayer());
    entity.m_uStateFlags = e->GetStateFlags();
    entity.m_iCategory = int(e->GetStateFlags() & 0x0F);
    entity.m_iType = e->GetType();
    entity.m_bManned = e->GetKind() == 8 && Service<IBuildingService>().IsManned(id);
    entity.m_iX = e->GetX();
    entity.m_iY = e->GetY();
    return true;
}

uint32_t CMapObjectSight::GetLocalAlliesMask() const
{
    return LocalPlayer >= 1 && LocalPlayer <= MAX_PLAYERS ? PlayerAllianceTables.m_auAlliesMask[LocalPlayer] : 0;
}
