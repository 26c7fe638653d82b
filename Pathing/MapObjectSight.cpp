#include "Pathing/MapObjectSight.h"

#include "MapObjects/Entity.h"
#include "MapObjects/MapObjectMgr.h"
#include "MapObjects/PlayerTables.h"

const CMapObjectSight g_MapObjectSight;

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
    // Buildings report their soldiers once the building roles exist.
    entity.m_bManned = false;
    entity.m_iX = e->GetX();
    entity.m_iY = e->GetY();
    return true;
}

uint32_t CMapObjectSight::GetLocalAlliesMask() const
{
    return LocalPlayer >= 1 && LocalPlayer <= MAX_PLAYERS ? PlayerAllianceTables.m_auAlliesMask[LocalPlayer] : 0;
}
