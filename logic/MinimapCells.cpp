/*
 * Answers the graphics library's colour query by turning the map position into a cell index, then
 * asking the minimap tables about the moving entity there and, failing that, about the cell's
 * owner.
 */
#include "logic/MinimapCells.h"

#include "WorldCore/Entity.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "logic/MinimapSettings.h"
#include "platform/Lumenforge/ILumenforge.h"

const uint32_t* CMinimapCells::GetMiniMapCellColour(int x, int y)
{
    const CMinimapSettings* minimap = g_pMinimapSettings;
    if (!minimap || !g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y))
        return nullptr;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    // An entity without a dot, for example one of a hidden group, does not end the lookup: the
    // territory colour below still applies.
    if (const int id = g_WorldManager.GetMovingEntityId(cell); id != 0 && g_pMapObjectMgr)
        if (const IEntity* entity = g_pMapObjectMgr->GetEntity(id))
            if (const uint32_t* dot =
                    minimap->GetEntityDotColour(entity->GetKind(), entity->GetPlayer(), entity->GetStateFlags()))
                return dot;
    return minimap->GetTerritoryColour(g_WorldManager.GetCellOwner(cell));
}

void CMinimapCells::Connect()
{
    if (g_pLumenforge)
        g_pLumenforge->SetMiniMapColorCallback(GetMiniMapCellColour);
}

void CMinimapCells::Disconnect()
{
    if (g_pLumenforge)
        g_pLumenforge->SetMiniMapColorCallback(nullptr);
}
