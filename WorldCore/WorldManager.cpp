/*
 * Creates and frees the world's layers together and answers what stands on a cell and who owns it.
 * The global instance starts without layers, and the cell queries dereference them unchecked, so a
 * world must be created or loaded first. Size comes before allocation, because the layers and
 * neighbour offsets are built from it. Queries by kind read an id from a layer and look up its
 * entity in the map-object manager.
 */
#include "WorldCore/WorldManager.h"

#include <new>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "WorldCore/Entity.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/ITiling.h"
#include "WorldCore/MapObjectMgr.h"

CWorldManager g_WorldManager;

CWorldManager::CWorldManager() = default;

CWorldManager::CWorldManager(int width, int height)
{
    TraceF("MapManager CTOR");
    Create(width, height);
}

CWorldManager::CWorldManager(KZ::CMapFile& file, int size)
{
    TraceF("MapManager file CTOR");
    LoadMap(file, size);
}

CWorldManager::~CWorldManager()
{
    FreeLayers();
}

bool CWorldManager::IsValidMapSize(int size)
{
    // The upper limit also bounds the resource write counters, 64 blocks of 16 cells per side; 768
    // passes, 1000 does not.
    return size >= 16 && size <= MAX_MAP_SIZE && size % 16 == 0;
}

void CWorldManager::SetSize(int width, int height)
{
    m_iWidth = width;
    m_iHeight = height;
}

void CWorldManager::Create(int width, int height)
{
    // Freeing first keeps the old and the new layers from taking up memory at the same time.
    FreeLayers();
    SetSize(width, height);
    CreateLayers();
}

void CWorldManager::CreateLayers()
{
    TraceF("MapManager constructor");
    m_iSizeMinus32 = m_iWidth - 32;
    BuildNeighbourOffsets(m_NeighbourOffsets, m_iWidth);
    try
    {
        m_pRenderLayer = std::make_unique<CRenderMap>(m_iWidth, m_iHeight);
        m_pStaticObjectLayer = std::make_unique<TMap<uint16_t>>(m_iWidth, m_iHeight);
        m_pMovingEntityLayer = std::make_unique<TMap<uint16_t>>(m_iWidth, m_iHeight);
        m_pIconLayer = std::make_unique<CHelperObjMap>(m_iWidth, m_iHeight);
        m_pFlagLayer = std::make_unique<TFlagMap<uint8_t>>(m_iWidth, m_iHeight);
        m_pResourceLayer = std::make_unique<TMap<uint8_t>>(m_iWidth, m_iHeight);
        m_pTileLayer = std::make_unique<TMap<uint16_t>>(m_iWidth, m_iHeight);
        m_pTilingWorkLayer = std::make_unique<TMap<uint16_t>>(m_iWidth, m_iHeight);
        m_pWalkCountLayer = std::make_unique<CWalkCountMoveCostMap>(m_iWidth, m_iHeight);
        m_pTilingScratchLayer = std::make_unique<TMap<uint8_t>>(m_iWidth, m_iHeight);
    }
    catch (const std::bad_alloc&)
    {
        // The exception ends here, so a caller learns of the failure from HasLayers, not from a
        // throw.
        FreeLayers();
        return;
    }
    m_iCellCount = m_iWidth * m_iHeight;
    NoteResourcesRewritten();
}

void CWorldManager::NoteResourcesRewritten()
{
    // Counts go up rather than back to zero, since a reset count could equal one a reader
    // remembered from the former layer.
    for (uint32_t& writes : m_auResourceWrites)
        ++writes;
}

void CWorldManager::FreeLayers()
{
    m_pRenderLayer.reset();
    m_pStaticObjectLayer.reset();
    m_pMovingEntityLayer.reset();
    m_pIconLayer.reset();
    m_pFlagLayer.reset();
    m_pResourceLayer.reset();
    m_pTileLayer.reset();
    m_pTilingWorkLayer.reset();
    m_pWalkCountLayer.reset();
    m_pTilingScratchLayer.reset();
    // Width and height keep their old values; only the cell count shows zero.
    m_iCellCount = 0;
}

// The cell itself must lie inside the map, as it is read without a check; neighbours beyond the
// edge count as free. Neighbours with ids above 6 do not block.
bool CWorldManager::CheckCellAndNeighbours(int x, int y) const
{
    const int cell = GetCellIndex(x, y);
    if (GetMovingEntityId(cell) != 0)
        return false;
    for (int d = 0; d < 6; ++d)
    {
        const int nx = x + g_acDirDx[d];
        const int ny = y + g_acDirDy[d];
        if (!IsInside(nx, ny))
            continue;
        const uint16_t id = GetMovingEntityId(GetCellIndex(nx, ny));
        if (id >= 1 && id <= 6)
            return false;
    }
    return true;
}

// Both outputs are written for every type, so callers need not preset them.
void CWorldManager::GetMilitaryInfluence(int buildingType, int& cellCount, int& radius)
{
    switch (buildingType)
    {
    case 46: cellCount = 3499; radius = 37; return;
    case 47: cellCount = 3999; radius = 40; return;
    case 48: cellCount = 4999; radius = 44; return;
    default: cellCount = 0; radius = 0; return;
    }
}

int CWorldManager::GetCellOwner(int cell) const
{
    const uint16_t id = (*m_pTileLayer)[size_t(cell)];
    // Tile ids 0 to 8 stand for their owner directly: id 5 is player 5, while id 9 is looked up in
    // the tiling.
    if (id <= 8)
        return id;
    return Service<ITiling>().GetTileOwner(id);
}

namespace
{
// Gives the id back only if its entity exists and has the wanted kind; an empty cell, an absent
// manager or another kind gives 0.
uint16_t IdOfKind(uint16_t id, uint8_t kind)
{
    const IEntity* entity = id && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    return entity && entity->GetKind() == kind ? id : 0;
}
}  // namespace

uint16_t CWorldManager::GetSettlerAt(int cell) const
{
    return IdOfKind(GetMovingEntityId(cell), 1);
}

uint16_t CWorldManager::GetBuildingAt(int cell) const
{
    return IdOfKind(GetMovingEntityId(cell), 8);
}

uint16_t CWorldManager::GetPileAt(int cell) const
{
    // Piles lie in the static-object layer, so a settler and a pile can be found on the same cell.
    return IdOfKind(GetStaticObjectId(cell), 16);
}
