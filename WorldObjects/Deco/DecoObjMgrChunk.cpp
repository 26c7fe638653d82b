// Chunk 164: every decoration of the entity table in id order, each behind
// its static flag, as a text of blank-framed decimal numbers. The loader
// reads the whole text once to check it and only then builds the objects.

#include <algorithm>
#include <bitset>
#include <vector>

#include "BaseLib/FieldReader.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/TraceF.h"
#include "WorldCore/ChunkHold.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObject.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Deco/Hive.h"
#include "WorldObjects/Deco/Mushroom.h"
#include "WorldObjects/Deco/Plant.h"
#include "WorldObjects/Deco/ShadowHerb.h"
#include "WorldObjects/Deco/Stone.h"
#include "WorldObjects/Deco/Tree.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"

namespace
{
// What the check of one record keeps for the build.
struct SRecord
{
    std::streampos m_Start;  // behind the class id
    bool m_bStatic = false;
    int m_iId = 0;
    int m_iType = 0;
    int32_t m_iPosition = 0;
    int m_iHealth = 0;
};

void Expect(bool condition)
{
    if (!condition)
        throw CKZInvalidMapException();
}

int32_t ReadRange(std::istream& stream, int32_t min, int32_t max)
{
    const int32_t value = ReadInt32(stream);
    Expect(value >= min && value <= max);
    return value;
}

// The class that the factory builds for a stored type.
uint32_t ClassIdOfType(int type)
{
    if (DecoType::IsTree(type))
        return CTree::s_uClassID;
    if (DecoType::IsPlant(type))
        return CPlant::s_uClassID;
    if (DecoType::IsMushroom(type))
        return CMushroom::s_uClassID;
    if (DecoType::IsStone(type))
        return CStone::s_uClassID;
    if (type == DecoType::SHADOW_HERB)
        return CShadowHerb::s_uClassID;
    if (type == DecoType::HIVE)
        return CHive::s_uClassID;
    // Map-file stones are built as type 41 and never stored as such.
    return DecoType::IsMapStone(type) ? 0 : CDecoObject::s_uClassID;
}

// The stored entity and animation parts as IEntity and IAnimatedEntity
// write them, for the values the loader needs and checks; a decoration
// never has queued events.
void ReadEntityParts(std::istream& stream, SRecord& record)
{
    Expect(ReadUInt32(stream) == IEntity::VERSION);
    record.m_iId = ReadRange(stream, FIRST_ENTITY_ID, LAST_ENTITY_ID);
    record.m_iType = ReadRange(stream, DecoType::FIRST, DecoType::LAST);
    record.m_iPosition = ReadInt32(stream);
    record.m_iHealth = ReadRange(stream, 0, 255);
    Expect(ReadInt32(stream) == EntityKind::DECORATION);
    ReadRange(stream, 0, 255);  // player and race
    ReadInt32(stream);          // state flags
    ReadInt32(stream);          // serial
    Expect(ReadUInt32(stream) == IAnimatedEntity::VERSION);
    ReadUInt8(stream);   // frame
    ReadUInt8(stream);   // frame extra
    ReadUInt16(stream);  // sprite
    ReadUInt16(stream);
    ReadUInt16(stream);
    ReadInt32(stream);  // animation tick
    ReadInt32(stream);  // ring bucket
    Expect(ReadUInt32(stream) == 0);
}

// The decoration part and the class's own part, read by their field lists.
void ReadClassParts(std::istream& stream, uint32_t classId, bool isStatic)
{
    CFieldReader reader(stream);
    IDecoObject::CheckStored(reader, isStatic);
    if (classId == CStone::s_uClassID)
        CStone::CheckStored(reader);
    else if (classId == CDecoObject::s_uClassID)
        CDecoObject::CheckStored(reader);
    else if (classId == CTree::s_uClassID)
        CTree::CheckStored(reader);
    else if (classId == CPlant::s_uClassID)
        CPlant::CheckStored(reader);
    else if (classId == CMushroom::s_uClassID)
        CMushroom::CheckStored(reader);
    else if (classId == CShadowHerb::s_uClassID)
        CShadowHerb::CheckStored(reader);
    else
        CHive::CheckStored(reader);
}

// Shared instances per type as the records will hold them.
struct SSharedCount
{
    int m_iCount = 0;
    uint32_t m_uStoneAmounts = 0;
};

void CheckRecord(const SRecord& record, std::bitset<ENTITY_TABLE_SIZE>& ids, std::vector<SSharedCount>& shared)
{
    Expect(!ids.test(size_t(record.m_iId)) && RequireMapObjectMgr().GetEntity(record.m_iId) == nullptr);
    ids.set(size_t(record.m_iId));
    const bool stone = DecoType::IsStone(record.m_iType);
    if (stone)
        Expect(record.m_iHealth >= 1 && record.m_iHealth <= CStone::MAX_AMOUNT);
    if (!record.m_bStatic)
    {
        Expect(g_WorldManager.IsInside(record.m_iPosition & 0xFFFF, (record.m_iPosition >> 16) & 0xFFFF));
        return;
    }
    SSharedCount& count = shared[size_t(record.m_iType)];
    Expect(++count.m_iCount <= SSharedInstances::SLOT_COUNT);
    if (stone)
    {
        const uint32_t bit = 1u << (record.m_iHealth - 1);
        Expect((count.m_uStoneAmounts & bit) == 0);
        count.m_uStoneAmounts |= bit;
    }
    else
    {
        Expect(record.m_iType != DecoType::SHADOW_HERB && record.m_iType != DecoType::HIVE);
    }
}
}  // namespace

std::string DecoObjMgr::StoreText() const
{
    const CMapObjectMgr& table = RequireMapObjectMgr();
    std::vector<const IDecoObject*> objects;
    for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
        if (const IEntity* entity = table.GetEntity(id); entity && entity->GetKind() == EntityKind::DECORATION)
            objects.push_back(static_cast<const IDecoObject*>(entity));
    CPersistOutStream stream;
    WriteUInt32(stream, CHUNK_VERSION);
    WriteUInt8(stream, m_byObjectInfoLoaded);
    WriteUInt32(stream, uint32_t(objects.size()));
    for (const IDecoObject* object : objects)
    {
        WriteBool(stream, object->IsStatic());
        object->Store(stream);
    }
    if (stream.fail())
        throw CKZInvalidMapException();
    return stream.str();
}

void DecoObjMgr::Store(KZ::CMapFile& file) const
{
    file.WriteStringChunk(uint16_t(CHUNK_ID), 0, StoreText());
}

void DecoObjMgr::Load(KZ::CMapFile& file)
{
    CChunkHold chunk(file, CHUNK_ID);
    if (chunk.GetData())
        LoadText(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
}

void DecoObjMgr::LoadText(const char* text, std::size_t size)
{
    std::size_t length = 0;
    while (length < size && text[length] != '\0')
        ++length;
    CPersistInStream stream(std::string(text, length));

    std::vector<SRecord> records;
    try
    {
        Expect(ReadUInt32(stream) == CHUNK_VERSION);
        ReadRange(stream, 0, 1);
        const int32_t count = ReadRange(stream, 0, LAST_ENTITY_ID);
        std::bitset<ENTITY_TABLE_SIZE> ids;
        std::vector<SSharedCount> shared(TYPE_COUNT);
        records.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i)
        {
            SRecord record;
            record.m_bStatic = ReadBool(stream);
            const uint32_t classId = ReadUInt32(stream);
            record.m_Start = stream.tellg();
            ReadEntityParts(stream, record);
            Expect(classId != 0 && classId == ClassIdOfType(record.m_iType));
            ReadClassParts(stream, classId, record.m_bStatic);
            CheckRecord(record, ids, shared);
            records.push_back(record);
        }
    }
    catch (const CPersistence::SerialError&)
    {
        throw CKZInvalidMapException();
    }

    Reset();
    for (const SRecord& record : records)
    {
        stream.clear();
        stream.seekg(record.m_Start);
        CreateObjectFromStream(record.m_iPosition & 0xFFFF, (record.m_iPosition >> 16) & 0xFFFF, record.m_iType,
                               record.m_iHealth, record.m_iId, record.m_bStatic, stream);
    }
}

IDecoObject* DecoObjMgr::LoadObject(int type, std::istream& stream)
{
    if (DecoType::IsTree(type))
        return new CTree(stream);
    if (DecoType::IsPlant(type))
        return new CPlant(stream);
    if (DecoType::IsMushroom(type))
        return new CMushroom(stream);
    if (DecoType::IsStone(type))
        return new CStone(stream);
    if (type == DecoType::SHADOW_HERB)
        return new CShadowHerb(stream);
    if (type == DecoType::HIVE)
        return new CHive(stream);
    return new CDecoObject(stream);
}

void DecoObjMgr::NoteLoadedShared(const IDecoObject& object)
{
    const int type = object.GetType();
    SSharedInstances& record = m_aShared[type];
    if (DecoType::IsStone(type))
    {
        if (record.m_cCapacity == 0)
            record.m_cCapacity = CStone::MAX_AMOUNT;
        record.m_auIds[object.GetHealth() - 1] = object.GetId();
        ++record.m_cCount;
        return;
    }
    if (record.m_cCount == 0)
    {
        const int sprite = object.GetFirstSprite() + (DecoType::IsGrowing(type) ? 3 : 0);
        record.m_cCapacity = int8_t(std::clamp(IDecoObject::GetSpriteFrameCount(sprite), 1, SSharedInstances::SLOT_COUNT));
    }
    // The records come in id order, but the instances take their turns in
    // the order they were made, which their serials keep: an id freed
    // earlier in the game may have gone to a later instance.
    const CMapObjectMgr& table = RequireMapObjectMgr();
    int slot = record.m_cCount;
    while (slot > 0 && table.GetEntity(int(record.m_auIds[slot - 1]))->GetSerial() > object.GetSerial())
    {
        record.m_auIds[slot] = record.m_auIds[slot - 1];
        --slot;
    }
    record.m_auIds[slot] = object.GetId();
    ++record.m_cCount;
}
