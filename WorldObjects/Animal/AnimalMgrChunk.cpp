// Chunk 165: the land animals as one text of their stored forms.

#include <memory>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/TraceF.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Animal/LandAnimal.h"
#include "WorldCore/ChunkHold.h"
#include "WorldCore/MapObjectMgr.h"
#include "libs/support/VHFileException.h"

namespace
{
// Requires the entity kind and the class to agree, and a null entity counts as no. The loader
// accepts only CLandAnimal objects, so anything else written here would make the saved text
// unreadable.
bool IsStoredAnimal(const IEntity* entity)
{
    return entity && entity->GetKind() == EntityKind::ANIMAL && dynamic_cast<const CLandAnimal*>(entity) != nullptr;
}
}  // namespace

// Walks the entity ids upwards, so the animals stand in id order whatever order they were created
// in. They are collected first because their number is written before them.
std::string CAnimalMgr::StoreText() const
{
    CPersistOutStream stream;
    WriteUInt32(stream, CHUNK_VERSION);
    std::vector<const IEntity*> animals;
    // Without an object manager the text still holds the version and a count of 0.
    if (g_pMapObjectMgr)
        for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
            if (const IEntity* entity = g_pMapObjectMgr->GetEntity(id); IsStoredAnimal(entity))
                animals.push_back(entity);
    WriteInt32(stream, int32_t(animals.size()));
    for (const IEntity* animal : animals)
        animal->Store(stream);
    // A failed stream stays failed, so one test after the last write covers all of them.
    if (stream.fail())
        throw CVHFileException(0, nullptr);
    return stream.str();
}

void CAnimalMgr::Store(KZ::CMapFile& file) const
{
    file.WriteStringChunk(uint16_t(CHUNK_ID), 0, StoreText());
}

void CAnimalMgr::Load(KZ::CMapFile& file)
{
    m_iTotal = 0;
    m_iNonHuntable = 0;
    TraceF("DecoObjMgr load");
    CChunkHold chunk(file, CHUNK_ID);
    if (chunk.GetData())
        LoadChunkText(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
}

void CAnimalMgr::LoadChunkText(const char* text, size_t size)
{
    // The text ends at the first zero byte or at size, whichever comes first, so the chunk needs
    // no terminator.
    size_t length = 0;
    while (length < size && text[length] != '\0')
        ++length;
    CPersistInStream stream(std::string(text, length));
    // Built animals wait here until the whole text has been read; on a
    // failure they are destroyed again and leave the table as it was.
    std::vector<std::unique_ptr<CPersistence>> loaded;
    try
    {
        if (ReadUInt32(stream) != CHUNK_VERSION)
            throw CKZInvalidMapException();
        const int32_t count = ReadInt32(stream);
        // Ids are unique, so a count above the highest id can't be genuine.
        if (count < 0 || count > LAST_ENTITY_ID)
            throw CKZInvalidMapException();
        for (int32_t i = 0; i < count; ++i)
        {
            std::unique_ptr<CPersistence> object = CPersistence::CreateFromStream(stream);
            // A null object fails this cast too.
            if (!dynamic_cast<CLandAnimal*>(object.get()))
                throw CKZInvalidMapException();
            loaded.push_back(std::move(object));
        }
    }
    catch (const CEntityIdError&)
    {
        throw CKZInvalidMapException();
    }
    for (std::unique_ptr<CPersistence>& object : loaded)
        object.release();  // the entity table owns them now
}
