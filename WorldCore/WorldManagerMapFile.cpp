// Building the world from a map file, and saving and loading the layers of
// a saved game.

#include <algorithm>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "WorldCore/ChunkHold.h"
#include "WorldCore/GameType.h"
#include "WorldCore/GroundTypes.h"
#include "WorldCore/IDecoObjectCreator.h"
#include "WorldCore/ITiling.h"
#include "WorldCore/WorldManager.h"

// The tiling receives the layers' own cells, not the manager, so this has to follow Create and the
// filling of the layers. Clearing the work layer also drops what LoadMap read into it.
void CWorldManager::InitTiling(bool fromMapFile)
{
    m_pTilingWorkLayer->Clear();
    Service<ITiling>().Init(m_iWidth, m_pRenderLayer->GetCells(), m_pFlagLayer->GetCells(), m_pTileLayer->GetCells(),
                    m_pTilingWorkLayer->GetCells(), m_pTilingScratchLayer->GetCells(), fromMapFile);
}

// Both chunks hold four bytes per cell. The landscape bytes fill the render element; the object
// bytes are type, owner, flags and resource.
void CWorldManager::BuildFromChunks(int size, const uint8_t* landscape, size_t landscapeBytes, const uint8_t* objects,
                                    size_t objectBytes)
{
    // Everything is checked before the old world is touched.
    if (!IsValidMapSize(size))
        throw CKZInvalidMapException();
    // A size of 64 gives 4096 cells, so each chunk must be exactly 16384 bytes.
    const size_t cells = size_t(size) * size_t(size);
    // Layers of another size than the header's belong to another map.
    if (!landscape || !objects || landscapeBytes != cells * 4 || objectBytes != cells * 4)
        throw CKZInvalidMapException();

    Create(size, size);
    if (!HasLayers())
        throw CKZInvalidMapException();
    for (size_t cell = 0; cell < cells; ++cell)
    {
        const uint8_t* land = landscape + cell * 4;
        const uint8_t* object = objects + cell * 4;
        T_GFX_MAP_ELEMENT& render = (*m_pRenderLayer)[cell];
        // The ground type must be set before the owner is chosen, since water gets owner 0. An
        // owner byte above 8 also becomes 0 and does not reject the map: 3 stays 3, 9 turns into
        // 0.
        render = {land[0], land[1], land[2], land[3]};
        (*m_pTileLayer)[cell] = GroundType::IsWater(render.m_byGroundType) ? 0 : (object[1] <= 8 ? object[1] : 0);
        // These bits are OR-ed into the flag layer at the end of the loop, so flags already there
        // survive.
        uint8_t flags = object[2];
        if (land[2] & 0x40)
            flags |= CellFlag::DARK_LAND;
        // An object outranks a path when the cost is chosen. A worn path also starts with its walk
        // count, placed above the three low bits that carry the cost.
        uint8_t walk = MoveCost::NORMAL;
        if (flags & CellFlag::SINGLE_OBJECT)
            walk = MoveCost::OBJECT;
        else if (render.m_byGroundType == GroundType::PATH)
            walk = MoveCost::PATH;
        else if (render.m_byGroundType == GroundType::WORN_PATH)
            walk = uint8_t(WalkCount::WORN_PATH << 3 | MoveCost::WORN_PATH);
        (*m_pWalkCountLayer)[cell] = walk;
        (*m_pFlagLayer)[cell] |= flags;
    }
    // The tile layer holds plain owners up to here, and the tiling starts from them.
    InitTiling(true);
    PlaceMapObjects(objects);
}

// Reads four bytes for each of m_iCellCount cells without a length check; BuildFromChunks has
// compared the length beforehand.
void CWorldManager::PlaceMapObjects(const uint8_t* objects)
{
    IDecoObjectCreator& creator = Service<IDecoObjectCreator>();
    for (int cell = 0; cell < m_iCellCount; ++cell)
    {
        const uint8_t type = objects[size_t(cell) * 4];
        const uint8_t resource = objects[size_t(cell) * 4 + 3];
        // Field plants are sown by farms, never placed by a map.
        if (type != 0 && type != 162 && (type < 209 || type > 211))
        {
            // A map stone's amount is its resource byte's; the shared stones
            // hold amounts 1 to 15.
            int amount = 0;
            // The low four bits are the amount: 0x23 gives 3, while 0x20 gives 0 and is raised to
            // 1.
            if (type == 41 || type == 253)
                amount = std::clamp(resource & 0x0F, 1, 15);
            creator.CreateObject(cell % m_iWidth, cell / m_iWidth, type, amount, true);
        }
        // Written after CreateObject, so the map's full byte wins over a value set during
        // creation. A zero byte leaves the layer as it is.
        if (resource)
            (*m_pResourceLayer)[size_t(cell)] = resource;
    }
    NoteResourcesRewritten();
}


// The size comes from the game type, not from the chunks; without a game type, 0 goes to the size
// check.
void CWorldManager::BuildFromMapFile(KZ::CMapFile& file, int landscapeChunkId)
{
    const int size = g_pGameType ? g_pGameType->m_iMapSize : 0;
    if (!IsValidMapSize(size))
        throw CKZInvalidMapException();
    // Both holds live until the build returns, because BuildFromChunks works on their raw
    // pointers.
    CChunkHold landscape(file, landscapeChunkId);
    CChunkHold objects(file, WorldChunk::OBJECTS);
    BuildFromChunks(size, landscape.GetData(), landscape.GetLength(), objects.GetData(), objects.GetLength());
}

// Stores or loads each layer as the chunk of its id.
class CLayerChunkWriter
{
public:
    explicit CLayerChunkWriter(KZ::CMapFile& file) : m_File(file) {}
    template <class TLayer>
    void Layer(int chunkId, const TLayer& layer)
    {
        layer.Save(m_File, chunkId);
    }

private:
    KZ::CMapFile& m_File;
};

// Offers the same Layer call as the writer, so LayerChunks can drive either; the layer is not
// const because loading fills it.
class CLayerChunkReader
{
public:
    explicit CLayerChunkReader(KZ::CMapFile& file) : m_File(file) {}
    template <class TLayer>
    void Layer(int chunkId, TLayer& layer)
    {
        layer.Load(m_File, chunkId);
    }

private:
    KZ::CMapFile& m_File;
};

// One list serves both directions, which keeps saved and loaded chunks in step. TSelf is const
// when saving, and the visitor's type picks the VisitOwners overload.
template <class TSelf, class TVisitor>
void CWorldManager::LayerChunks(TSelf& self, TVisitor& v)
{
    v.Layer(WorldChunk::RENDER, *self.m_pRenderLayer);
    v.Layer(WorldChunk::STATIC_OBJECTS, *self.m_pStaticObjectLayer);
    v.Layer(WorldChunk::MOVING_ENTITIES, *self.m_pMovingEntityLayer);
    v.Layer(WorldChunk::ICONS, *self.m_pIconLayer);
    v.Layer(WorldChunk::FLAGS, *self.m_pFlagLayer);
    v.Layer(WorldChunk::TILES, *self.m_pTileLayer);
    v.Layer(WorldChunk::TILING_WORK, *self.m_pTilingWorkLayer);
    v.Layer(WorldChunk::RESOURCES, *self.m_pResourceLayer);
    v.Layer(WorldChunk::WALK_COUNTS, *self.m_pWalkCountLayer);
    // Has to stay last: when loading, the owners replace the contents of the tile layer read
    // above.
    self.VisitOwners(v);
}

void CWorldManager::VisitOwners(CLayerChunkWriter& v) const
{
    TMap<uint8_t> owners(m_iWidth, m_iHeight);
    for (int cell = 0; cell < m_iCellCount; ++cell)
        owners[size_t(cell)] = uint8_t(GetCellOwner(cell));
    v.Layer(WorldChunk::OWNERS, owners);
}

void CWorldManager::VisitOwners(CLayerChunkReader& v)
{
    TMap<uint8_t> owners(m_iWidth, m_iHeight);
    v.Layer(WorldChunk::OWNERS, owners);
    for (int cell = 0; cell < m_iCellCount; ++cell)
    {
        // Owners run from 0 to 8. A 9 rejects the save, and LoadMap then frees the half-filled
        // layers.
        if (owners[size_t(cell)] > 8)
            throw CKZInvalidMapException();
        (*m_pTileLayer)[size_t(cell)] = owners[size_t(cell)];
    }
}

void CWorldManager::SaveMap(KZ::CMapFile& file) const
{
    TraceF("MapManager savemap");
    CLayerChunkWriter writer(file);
    LayerChunks(*this, writer);
}

void CWorldManager::LoadMap(KZ::CMapFile& file, int size)
{
    TraceF("MapManager loadmap");
    if (!IsValidMapSize(size))
        throw CKZInvalidMapException();
    Create(size, size);
    if (!HasLayers())
        throw CKZInvalidMapException();
    try
    {
        CLayerChunkReader reader(file);
        LayerChunks(*this, reader);
    }
    catch (...)
    {
        // By now some layers may hold loaded data and others not, so all are dropped before the
        // same exception goes on to the caller.
        FreeLayers();
        throw;
    }
    NoteResourcesRewritten();
    // Turns the owners that VisitOwners left in the tile layer into tiles again.
    InitTiling(false);
}
