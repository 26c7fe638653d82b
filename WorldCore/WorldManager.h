#pragma once
// The world manager: the running game's square cell grid as ten parallel
// layers, the rules that keep them consistent (blocking ground, objects on
// cells, worn paths, military territory), building them from a map file and
// saving and loading them as chunks 200 to 210.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapLayer.h"
#include "WorldCore/SparseMap.h"

namespace KZ { class CMapFile; }
class CLayerChunkReader;
class CLayerChunkWriter;

// Bits of the flag layer.
namespace CellFlag
{
constexpr uint8_t BLOCKED = 0x01;
constexpr uint8_t SINGLE_OBJECT = 0x02;
constexpr uint8_t DARK_LAND = 0x04;
constexpr uint8_t BUILDING = 0x08;
constexpr uint8_t LEVELLING = 0x10;
constexpr uint8_t RESERVED = 0x20;
constexpr uint8_t DECO_RING = 0x40;
constexpr uint8_t MILITARY = 0x80;
}  // namespace CellFlag

// Move costs of the walk-count layer.
namespace MoveCost
{
constexpr uint8_t WORN_PATH = 0;
constexpr uint8_t PATH = 1;
constexpr uint8_t NORMAL = 2;
constexpr uint8_t SLOW = 3;
constexpr uint8_t OBJECT = 7;
}  // namespace MoveCost

// Walk counts at which grass wears into a path and a worn path, at which a
// path grows back into grass, and the most a cell counts.
namespace WalkCount
{
constexpr uint8_t REGROWN = 6;
constexpr uint8_t PATH = 10;
constexpr uint8_t WORN_PATH = 15;
constexpr uint8_t MAX = 31;
}  // namespace WalkCount

// Chunk ids of the saved layers.
namespace WorldChunk
{
constexpr int LANDSCAPE = 13;  // map file: 4 bytes per cell
constexpr int OBJECTS = 6;     // map file: type, owner, cell flags, resource
constexpr int RENDER = 200;
constexpr int STATIC_OBJECTS = 201;
constexpr int MOVING_ENTITIES = 202;
constexpr int ICONS = 204;
constexpr int FLAGS = 205;
constexpr int TILES = 206;
constexpr int RESOURCES = 207;
constexpr int TILING_WORK = 208;
constexpr int WALK_COUNTS = 209;
constexpr int OWNERS = 210;
}  // namespace WorldChunk

class CWorldManager
{
public:
    // Largest map side; maps are square and a multiple of the 16-cell block.
    static constexpr int MAX_MAP_SIZE = 1024;

    CWorldManager();  // the program's instance: no layers yet
    CWorldManager(int width, int height);
    CWorldManager(KZ::CMapFile& file, int size);
    virtual ~CWorldManager();
    CWorldManager(const CWorldManager&) = delete;
    CWorldManager& operator=(const CWorldManager&) = delete;

    // True for a side the layers and the tiling can hold.
    static bool IsValidMapSize(int size);

    // Sets the size and allocates the ten layers with zeroed cells; on
    // failure nothing is left allocated.
    void Create(int width, int height);
    void CreateLayers();
    void FreeLayers();
    bool HasLayers() const { return m_pRenderLayer != nullptr; }

    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    int GetCellCount() const { return m_iCellCount; }
    int GetCellIndex(int x, int y) const { return x + y * m_iWidth; }
    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < m_iWidth && y < m_iHeight; }
    // Cell-index steps of directions 0..5, then the same six again.
    const int* GetNeighbourOffsets() const { return m_NeighbourOffsets.m_aiOffset; }

    CRenderMap* GetRenderLayer() { return m_pRenderLayer.get(); }
    TMap<uint16_t>* GetStaticObjectLayer() { return m_pStaticObjectLayer.get(); }
    TMap<uint16_t>* GetMovingEntityLayer() { return m_pMovingEntityLayer.get(); }
    CHelperObjMap* GetIconLayer() { return m_pIconLayer.get(); }
    TFlagMap<uint8_t>* GetFlagLayer() { return m_pFlagLayer.get(); }
    // Read only: every write goes through SetResource, which counts it.
    const TMap<uint8_t>* GetResourceLayer() const { return m_pResourceLayer.get(); }
    TMap<uint16_t>* GetTileLayer() { return m_pTileLayer.get(); }
    TMap<uint16_t>* GetTilingWorkLayer() { return m_pTilingWorkLayer.get(); }
    CWalkCountMoveCostMap* GetWalkCountLayer() { return m_pWalkCountLayer.get(); }
    TMap<uint8_t>* GetTilingScratchLayer() { return m_pTilingScratchLayer.get(); }

    // The moving-entity layer: settlers, vehicles, animals, buildings.
    uint16_t GetMovingEntityId(int cell) const { return (*m_pMovingEntityLayer)[size_t(cell)]; }
    void SetMovingEntityId(int cell, uint16_t id) { (*m_pMovingEntityLayer)[size_t(cell)] = id; }
    // The static-object layer: decorations and piles.
    uint16_t GetStaticObjectId(int cell) const { return (*m_pStaticObjectLayer)[size_t(cell)]; }
    void SetStaticObjectId(int cell, uint16_t id) { (*m_pStaticObjectLayer)[size_t(cell)] = id; }
    // The flag layer.
    uint8_t GetFlags(int cell) const { return (*m_pFlagLayer)[size_t(cell)]; }
    bool HasFlag(int cell, uint8_t flag) const { return ((*m_pFlagLayer)[size_t(cell)] & flag) != 0; }
    void SetFlag(int cell, uint8_t flag) { (*m_pFlagLayer)[size_t(cell)] |= flag; }
    void ClearFlag(int cell, uint8_t flag) { (*m_pFlagLayer)[size_t(cell)] &= uint8_t(~flag); }
    uint8_t GetGroundType(int cell) const { return (*m_pRenderLayer)[size_t(cell)].m_byGroundType; }
    uint8_t GetResource(int cell) const { return (*m_pResourceLayer)[size_t(cell)]; }
    void SetResource(int cell, uint8_t value)
    {
        (*m_pResourceLayer)[size_t(cell)] = value;
        ++m_auResourceWrites[ResourceBlockOf(cell)];
    }
    // Writes of the resource layer in block (bx, by) of 16 by 16 cells so
    // far, counted over the program's life: a reader that condenses blocks
    // knows a block unchanged while its count stays. Replacing the layer
    // counts as a write to every block.
    uint32_t GetResourceWrites(int bx, int by) const { return m_auResourceWrites[size_t(by * RESOURCE_BLOCKS + bx)]; }

    // Ids on a cell filtered by entity kind (1 settler, 8 building, 16 pile).
    uint16_t GetSettlerAt(int cell) const;
    uint16_t GetSettlerAt(int x, int y) const { return GetSettlerAt(GetCellIndex(x, y)); }
    uint16_t GetBuildingAt(int cell) const;
    uint16_t GetBuildingAt(int x, int y) const { return GetBuildingAt(GetCellIndex(x, y)); }
    uint16_t GetPileAt(int cell) const;
    uint16_t GetPileAt(int x, int y) const { return GetPileAt(GetCellIndex(x, y)); }

    // True when nothing stands on the cell and no neighbour carries a
    // catapult's side mark (1..6).
    bool CheckCellAndNeighbours(int x, int y) const;

    void IncreaseWalkCount(int cell);
    void DecreaseWalkCount(int cell);
    void SetGroundType(int cell, uint8_t type);
    void SetGroundTypeAndRetile(int cell, uint8_t type);
    void SetPileId(int cell, uint16_t id);
    void SetPileId(int x, int y, uint16_t id) { SetPileId(GetCellIndex(x, y), id); }

    // Cells and radius of a military building's influence (0, 0 for others).
    static void GetMilitaryInfluence(int buildingType, int& cellCount, int& radius);
    void MarkMilitaryRadius(int x, int y, int buildingType, int player);

    // Recomputes the military territory around a position from the manned
    // military buildings within reach (Service<IBuildingService>()).
    void RecalcTerritoryAround(int x, int y);

    // Territory owner of a cell: the low nibble of its tile's kind word.
    int GetCellOwner(int cell) const;

    // Map file: landscape chunk and object chunk 6; the size comes from the
    // game description. A size the layers cannot hold or a chunk shorter
    // than the map throws CKZInvalidMapException before anything is built.
    void BuildFromMapFile(KZ::CMapFile& file, int landscapeChunkId);
    // The same from the two chunk payloads (4 bytes a cell each).
    void BuildFromChunks(int size, const uint8_t* landscape, size_t landscapeBytes, const uint8_t* objects,
                         size_t objectBytes);
    // Saved game: chunks 200 to 210.
    void SaveMap(KZ::CMapFile& file) const;
    void LoadMap(KZ::CMapFile& file, int size);

private:
    void SetSize(int width, int height);
    void InitTiling(bool fromMapFile);
    // The map's objects through the decoration creator, and its resources.
    void PlaceMapObjects(const uint8_t* objects);
    // The saved layers with their chunk ids in chunk order, walked by the
    // saving and by the loading visitor.
    template <class TSelf, class TVisitor>
    static void LayerChunks(TSelf& self, TVisitor& v);
    // Chunk 210 holds the cell owners, which live in the tile layer's kind words.
    void VisitOwners(CLayerChunkWriter& v) const;
    void VisitOwners(CLayerChunkReader& v);

    static constexpr int RESOURCE_BLOCKS = MAX_MAP_SIZE / 16;  // blocks per side
    size_t ResourceBlockOf(int cell) const
    {
        return size_t(cell / m_iWidth / 16 * RESOURCE_BLOCKS + cell % m_iWidth / 16);
    }
    void NoteResourcesRewritten();

    int m_iHeight = 0;
    int m_iWidth = 0;
    int m_iSizeMinus32 = 0;
    int m_iCellCount = 0;
    SNeighbourOffsets m_NeighbourOffsets = {};

    std::unique_ptr<CRenderMap> m_pRenderLayer;
    std::unique_ptr<TMap<uint16_t>> m_pStaticObjectLayer;
    std::unique_ptr<TMap<uint16_t>> m_pMovingEntityLayer;
    std::unique_ptr<CHelperObjMap> m_pIconLayer;
    std::unique_ptr<TFlagMap<uint8_t>> m_pFlagLayer;
    std::unique_ptr<TMap<uint8_t>> m_pResourceLayer;
    std::unique_ptr<TMap<uint16_t>> m_pTileLayer;
    std::unique_ptr<TMap<uint16_t>> m_pTilingWorkLayer;
    std::unique_ptr<CWalkCountMoveCostMap> m_pWalkCountLayer;
    std::unique_ptr<TMap<uint8_t>> m_pTilingScratchLayer;  // fog levels; not saved
    std::array<uint32_t, RESOURCE_BLOCKS * RESOURCE_BLOCKS> m_auResourceWrites{};
};

// The program's one world.
extern CWorldManager g_WorldManager;
