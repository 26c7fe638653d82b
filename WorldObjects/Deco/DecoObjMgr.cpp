/*
 * Creates, shares and removes the decorations that stand on map cells. Requests run through
 * ObjectFactory, which loads an object from a stream, shares a stone by amount, makes an own
 * entity, or shares one entity among many cells in turn. The records in m_aShared remember the ids
 * to reuse, while a cell's static object id says what stands on it. Removal therefore depends on
 * IsStatic(): a shared entity loses just the one cell, an own one is deleted. Create() belongs
 * before the first placement, because new plain decorations read the loaded object data.
 */
#include "WorldObjects/Deco/DecoObjMgr.h"

#include <algorithm>

#include "BaseLib/BlockPool.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "WorldObjects/Deco/DecoObject.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Deco/Hive.h"
#include "WorldObjects/Deco/Mushroom.h"
#include "WorldObjects/Deco/Plant.h"
#include "WorldObjects/Deco/ShadowHerb.h"
#include "WorldObjects/Deco/Stone.h"
#include "WorldObjects/Deco/Tree.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"

namespace
{
// The pool has a single block size, so it must fit the largest class; a new decoration class that
// lives in the pool has to be added to this list.
constexpr std::size_t LARGEST_DECO_OBJECT = std::max({sizeof(CDecoObject), sizeof(CTree), sizeof(CStone),
                                                      sizeof(CPlant), sizeof(CMushroom), sizeof(CShadowHerb),
                                                      sizeof(CHive)});
// Serves both as the growth stage of a static object and as the offset from a type's first sprite
// to its grown sprite.
constexpr int GROWN_STAGE = 3;
// Map-file stones 124..136 have amounts 1..13 but fill a record of 12.
constexpr int MAP_STONE_CAPACITY = 12;

// A frame count of 0 still gives 1, so a type always gets at least one shared instance; 40 frames
// give 25.
int SharedCapacity(int frameCount)
{
    // The record has room for 25 ids.
    return std::clamp(frameCount, 1, SSharedInstances::SLOT_COUNT);
}

int FirstSpriteOf(int type)
{
    return Service<IGfxFrameCounts>().GetDecoFirstSprite(type);
}

// Returns null for a cell outside the map, an empty one, or one holding another kind of entity.
// The kind test is what makes the cast below valid.
IDecoObject* DecorationAt(int x, int y)
{
    if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y) || !g_pMapObjectMgr)
        return nullptr;
    IEntity* entity = g_pMapObjectMgr->GetEntity(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(x, y)));
    if (!entity || entity->GetKind() != EntityKind::DECORATION)
        return nullptr;
    return static_cast<IDecoObject*>(entity);
}
}  // namespace

DecoObjMgr& DecoObjMgr::Get()
{
    static DecoObjMgr s_Manager;
    return s_Manager;
}

DecoObjMgr::DecoObjMgr()
    : m_pPool(std::make_unique<CBlockPool>(LARGEST_DECO_OBJECT, BLOCKS_PER_CHUNK))
{
}

DecoObjMgr::~DecoObjMgr() = default;

void DecoObjMgr::Create()
{
    EnsureObjectInfo();
    Reset();
}

void DecoObjMgr::Destroy()
{
    Reset();
    // The object data belong to the installation of this world; the next
    // world reads its own (a test may hand it its own text before Create).
    for (SObjectInfo& info : m_aInfo)
        info = SObjectInfo{};
    // Clearing the flag makes the next EnsureObjectInfo read the data again.
    m_byObjectInfoLoaded = 0;
}

void DecoObjMgr::EnsureObjectInfo()
{
    if (m_byObjectInfoLoaded)
        return;
    LoadObjectInfo();
    m_byObjectInfoLoaded = 1;
}

// Forgets which ids are shared but deletes no entity; those belong to the map-object table.
void DecoObjMgr::Reset()
{
    for (SSharedInstances& record : m_aShared)
        record = SSharedInstances{};
}

void* DecoObjMgr::AllocBlock(std::size_t size)
{
    return m_pPool->Alloc(size);
}

void DecoObjMgr::FreeBlock(void* block)
{
    if (block)
        m_pPool->Free(block);
}

// The type must already be validated, since it indexes m_aInfo directly. Static objects start
// fully grown and others at stage 0, while the amount reaches plain decorations only.
IDecoObject* DecoObjMgr::NewObject(int x, int y, int type, int amount, bool isStatic, int id)
{
    const int stage = isStatic ? GROWN_STAGE : 0;
    if (DecoType::IsTree(type))
        return new CTree(id, x, y, type, stage);
    if (DecoType::IsPlant(type))
        return new CPlant(id, x, y, type, stage, GetPlantGoodType(type));
    if (DecoType::IsMushroom(type))
        return new CMushroom(id, x, y, type, stage);
    if (type == DecoType::SHADOW_HERB)
        return new CShadowHerb(id, x, y, type);
    if (type == DecoType::HIVE)
        return new CHive(id, x, y, type, 0);
    return new CDecoObject(id, x, y, type, amount, m_aInfo[type].m_byPingPong);
}

// Fills the record first, then reuses it in turn. With a capacity of 3, the first three calls
// create slots 0, 1 and 2; the fourth moves the cursor to 1, and the next ones use 2 and 0.
int DecoObjMgr::CreateShared(int x, int y, int type, int id)
{
    SSharedInstances& record = m_aShared[type];
    const bool growing = DecoType::IsGrowing(type);
    // The capacity is worked out while the record is still empty and stays fixed afterwards, so
    // the cursor runs over filled slots.
    if (record.m_cCount == 0)
    {
        const int sprite = FirstSpriteOf(type) + (growing ? GROWN_STAGE : 0);
        record.m_cCapacity = int8_t(SharedCapacity(IDecoObject::GetSpriteFrameCount(sprite)));
    }
    int placed = 0;
    if (record.m_cCount < record.m_cCapacity)
    {
        // A plain type's instances start on consecutive frames.
        NewObject(x, y, type, record.m_cCount, true, id);
        record.m_auIds[record.m_cCount] = uint32_t(id);
        ++record.m_cCount;
        placed = id;
    }
    else
    {
        record.m_cCursor = int8_t(record.m_cCursor + 1 >= record.m_cCapacity ? 0 : record.m_cCursor + 1);
        placed = int(record.m_auIds[record.m_cCursor]);
        // No entity is constructed on this path, so the cell has to be pointed at the reused one
        // here.
        if (g_WorldManager.HasLayers() && g_WorldManager.IsInside(x, y))
            g_WorldManager.SetStaticObjectId(g_WorldManager.GetCellIndex(x, y), uint16_t(placed));
    }
    if (DecoType::IsTree(type) && g_WorldManager.HasLayers() && g_WorldManager.IsInside(x, y))
        g_WorldManager.SetResource(g_WorldManager.GetCellIndex(x, y), CTree::GROWN_RESOURCE);
    return placed;
}

// Stones of equal amount share one entity. Map stone types carry their amount in the type number:
// type 130 becomes a STONE of amount 7, uses slot 6 and writes the resource byte 0x67.
int DecoObjMgr::CreateStone(int x, int y, int type, int amount, int id)
{
    int recordType = type;
    int capacity = CStone::MAX_AMOUNT;
    if (DecoType::IsMapStone(type))
    {
        recordType = DecoType::STONE;
        amount = type - DecoType::PLAIN_123;
        capacity = MAP_STONE_CAPACITY;
    }
    // The amount goes into the low four bits of the resource byte.
    amount = std::clamp(amount, 1, CStone::MAX_AMOUNT);
    SSharedInstances& record = m_aShared[recordType];
    if (record.m_cCapacity == 0)
        record.m_cCapacity = int8_t(capacity);
    uint32_t& slot = record.m_auIds[amount - 1];
    // An id of 0 marks an amount for which no stone has been created yet.
    int placed = int(slot);
    if (placed != 0)
    {
        if (g_WorldManager.HasLayers() && g_WorldManager.IsInside(x, y))
            g_WorldManager.SetStaticObjectId(g_WorldManager.GetCellIndex(x, y), uint16_t(placed));
    }
    else
    {
        new CStone(id, x, y, recordType, amount);
        slot = uint32_t(id);
        ++record.m_cCount;
        placed = id;
    }
    if (recordType == DecoType::STONE && g_WorldManager.HasLayers() && g_WorldManager.IsInside(x, y))
        g_WorldManager.SetResource(g_WorldManager.GetCellIndex(x, y), uint8_t(0x60 | amount));
    return placed;
}

int DecoObjMgr::ObjectFactory(int x, int y, int type, int amount, bool isStatic, int id, std::istream* stream)
{
    if (!DecoType::IsValid(type))
    {
        TraceF("DecoObjMgr: object type %d out of range\n", type);
        return 0;
    }
    // Loading comes before the id is requested, because the stored object brings its own id, which
    // is the one returned.
    if (stream)
    {
        IDecoObject* object = LoadObject(type, *stream);
        if (object->IsStatic())
            NoteLoadedShared(*object);
        return object->GetId();
    }
    if (id == 0)
        id = RequireMapObjectMgr().GetFreeEntityId();
    if (id < 0)
        return -1;
    if (DecoType::IsStone(type) || DecoType::IsMapStone(type))
        return CreateStone(x, y, type, amount, id);
    // Shadow herbs and hives get their own entity even when isStatic is set; growing types do so
    // only when it is not. Everything left over is shared.
    if (type == DecoType::SHADOW_HERB || type == DecoType::HIVE || (DecoType::IsGrowing(type) && !isStatic))
        return NewObject(x, y, type, amount, false, id)->GetId();
    return CreateShared(x, y, type, id);
}

// Differs from CreateObject by also blocking the cells around the object. The test for id > 0
// leaves them alone after both failure results, 0 and -1.
int DecoObjMgr::AddObject(int x, int y, int type, int amount, bool isStatic)
{
    const int id = ObjectFactory(x, y, type, amount, isStatic, 0, nullptr);
    if (id > 0)
        BlockObjectCells(x, y, type);
    return id;
}

int DecoObjMgr::CreateObject(int x, int y, int type, int amount, bool isStatic)
{
    return ObjectFactory(x, y, type, amount, isStatic, 0, nullptr);
}

int DecoObjMgr::CreateObjectFromStream(int x, int y, int type, int amount, int id, bool isStatic,
                                       std::istream& stream)
{
    return ObjectFactory(x, y, type, amount, isStatic, id, &stream);
}

void DecoObjMgr::ReplaceObject(int x, int y, int type, int amount)
{
    // A shared instance stands for other cells too: only this cell's id
    // changes.
    if (IDecoObject* object = DecorationAt(x, y); object && !object->IsStatic())
        DeleteObjectEntity(object->GetId());
    CreateObject(x, y, type, amount, true);
}

int DecoObjMgr::DeleteObject(int id)
{
    if (id == 0 || !g_pMapObjectMgr)
        return 0;
    IEntity* entity = g_pMapObjectMgr->GetEntity(id);
    // Shared instances are refused because other cells may still show the same id.
    if (!entity || entity->GetKind() != EntityKind::DECORATION || static_cast<IDecoObject*>(entity)->IsStatic())
        return 0;
    // The cells are released first, as position and type are read from the entity that the next
    // call deletes.
    UnblockObjectCells(entity->GetX(), entity->GetY(), entity->GetType());
    DeleteObjectEntity(id);
    return 1;
}

void DecoObjMgr::DeleteObjectEntity(int id)
{
    // The table's deletion takes the id out of both rings before it frees
    // it, so that the id cannot wake its next owner.
    if (id != 0 && g_pMapObjectMgr)
        g_pMapObjectMgr->DeleteEntity(id);
}

// Unlike DeleteObject, this also handles shared decorations, by clearing the id of this one cell
// and leaving the entity in place for the others. The cell's resource is set to 0 in both cases.
int DecoObjMgr::RemoveObjectAt(int x, int y)
{
    if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y))
        return 0;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    if (g_WorldManager.GetStaticObjectId(cell) == 0)
        return 0;
    IDecoObject* object = DecorationAt(x, y);
    if (!object)
        return -1;
    if (object->IsStatic())
    {
        g_WorldManager.SetStaticObjectId(cell, 0);
        UnblockObjectCells(x, y, object->GetType());
    }
    else
    {
        DeleteObject(object->GetId());
    }
    g_WorldManager.SetResource(cell, 0);
    return 1;
}

// Copies the shared object into a new entity with its own id and position, so that later changes
// affect this cell alone. An object that is already its own gives 0.
int DecoObjMgr::MakeOwnInstance(int x, int y)
{
    IDecoObject* shared = DecorationAt(x, y);
    if (!shared || !shared->IsStatic())
        return 0;
    const int id = RequireMapObjectMgr().GetFreeEntityId();
    if (id <= 0)
        return 0;
    const int type = shared->GetType();
    if (DecoType::IsTree(type))
        return (new CTree(*static_cast<CTree*>(shared), id, x, y))->GetId();
    if (DecoType::IsStone(type))
        return (new CStone(*static_cast<CStone*>(shared), id, x, y))->GetId();
    if (DecoType::IsPlant(type))
        return (new CPlant(*static_cast<CPlant*>(shared), id, x, y))->GetId();
    if (DecoType::IsMushroom(type))
        return (new CMushroom(*static_cast<CMushroom*>(shared), id, x, y))->GetId();
    return 0;
}

void DecoObjMgr::MakeDynamicInstance(int cell)
{
    if (!g_WorldManager.HasLayers() || cell < 0 || cell >= g_WorldManager.GetCellCount())
        return;
    // Cells are numbered row by row: with a width of 256, cell 515 is x = 3, y = 2.
    const int x = cell % g_WorldManager.GetWidth();
    const int y = cell / g_WorldManager.GetWidth();
    const IDecoObject* shared = DecorationAt(x, y);
    if (!shared || !shared->IsStatic() || !DecoType::IsPlant(shared->GetType()))
        return;
    const int type = shared->GetType();
    const int sprite = shared->GetSprite();
    // These sprites mark plants that disappear altogether, so they are removed without making an
    // own instance first.
    if ((type == DecoType::VINE && sprite == SPRITE_VINE_GONE) ||
        (type == DecoType::GRAIN_A && sprite == SPRITE_GRAIN_A_GONE) ||
        (type == DecoType::GRAIN_B && sprite == SPRITE_GRAIN_B_GONE) ||
        (type == DecoType::AGAVE && sprite == SPRITE_AGAVE_GONE))
    {
        RemoveObjectAt(x, y);
        return;
    }
    const int id = MakeOwnInstance(x, y);
    if (id <= 0)
        return;
    const bool grain = type == DecoType::GRAIN_A || type == DecoType::GRAIN_B;
    // The work must go to the new instance, as applying it to the shared one would change every
    // cell showing it. The manager pointer is known to be set, because DecorationAt finds nothing
    // without it.
    g_pMapObjectMgr->GetEntity(id)->ApplyWork(grain ? 2 : 1);
}

bool DecoObjMgr::IsObjectType193To208At(int cell) const
{
    if (!g_WorldManager.HasLayers() || cell < 0 || cell >= g_WorldManager.GetCellCount())
        return false;
    const IDecoObject* object = DecorationAt(cell % g_WorldManager.GetWidth(), cell / g_WorldManager.GetWidth());
    // Both ends of the range count, and an empty cell gives false.
    return object && object->GetType() >= 193 && object->GetType() <= 208;
}
