/*
 * Gives the fog its view of the running game, read from the global entity manager and the alliance
 * tables. Each entity is copied into a plain record; whether a building is manned comes from a
 * service whose null version traces and answers no.
 */
#include "Pathing/MapObjectSight.h"

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceOnce.h"
#include "MapObjects/Entity.h"
#include "MapObjects/MapObjectMgr.h"
#include "MapObjects/PlayerTables.h"
#include "Pathing/IFogBuildingService.h"

CMapObjectSight g_MapObjectSight;

namespace
{
class CNullFogBuildingService : public IFogBuildingService
{
public:
    bool IsManned(int) override
    {
        m_Trace();
        return false;
    }

private:
    CTraceOnce m_Trace{"no building manager: no building is manned for the fog"};
};
}  // namespace

IFogBuildingService& IFogBuildingService::Null()
{
    static CNullFogBuildingService s_Null;
    return s_Null;
}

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
    // The category is the low four bits of the flags: flags 0x2C give category 12.
    entity.m_iCategory = int(e->GetStateFlags() & 0x0F);
    entity.m_iType = e->GetType();
    // The kind is tested first, so the service is asked only about entities of kind 8.
    entity.m_bManned = e->GetKind() == 8 && Service<IFogBuildingService>().IsManned(id);
    entity.m_iX = e->GetX();
    entity.m_iY = e->GetY();
    return true;
}

uint32_t CMapObjectSight::GetLocalAlliesMask() const
{
    // Player 0 or one above MAX_PLAYERS gets an empty mask instead of indexing the table.
    return LocalPlayer >= 1 && LocalPlayer <= MAX_PLAYERS ? PlayerAllianceTables.m_auAlliesMask[LocalPlayer] : 0;
}
