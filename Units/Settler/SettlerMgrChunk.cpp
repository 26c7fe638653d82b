// Chunk 161 (the saved settlers with the manager's tables) and map chunk 7
// (the map's start settlers and vehicles).

#include <string>
#include <vector>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "WorldCore/ChunkHold.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "libs/support/VHFileException.h"
#include "WorldCore/PlayerTables.h"

namespace
{
// Saving writes a version, a settler count, each living settler's own record and the three tables
// as one text ended by a NUL; loading reads them back in that same order. LoadText collects
// everything in local variables first and only then fills the manager and hands the settlers over,
// so StoreText, TableFields and LoadText must change together. The start-settler path is separate:
// it decodes fixed-size binary records and passes them on to CreateSettler or the vehicle service.
bool IsStoredAlive(const IEntity* entity)
{
    return entity != nullptr && entity->GetKind() == EntityKind::SETTLER && !entity->IsKilled() &&
           !entity->HasStateFlags(EntityFlag::KILLED);
}

// The three tables: free-list heads, total counts, free counts, each in the
// order player 0..8, type 0..60.
template <class TTableRef, class TVisitor>
void TableFields(TTableRef& heads, TTableRef& totals, TTableRef& frees, TVisitor& v)
{
    // Writer and reader both pass through these loops, const tables when saving and mutable ones
    // when loading, so the order cannot drift apart. Each table gives 9 * 61 = 549 values.
    for (auto& row : heads)
        for (auto& value : row)
            v.Field(value, FIELD.InRange(0, LAST_ENTITY_ID));
    for (auto& row : totals)
        for (auto& value : row)
            v.Field(value, FIELD.InRange(0, CSettlerMgr::MAX_SETTLERS));
    for (auto& row : frees)
        for (auto& value : row)
            v.Field(value, FIELD.InRange(0, CSettlerMgr::MAX_SETTLERS));
}
}  // namespace

void CSettlerMgr::StoreText(std::ostream& stream) const
{
    const CMapObjectMgr& objects = RequireMapObjectMgr();
    CFieldWriter writer(stream);
    writer.Version(CHUNK_VERSION);
    // The reader needs the number before the records, hence two passes over the ids. Both use
    // IsStoredAlive, which keeps the number equal to the records that follow.
    int32_t count = 0;
    for (int id = 1; id <= objects.GetUpperMark(); ++id)
        count += IsStoredAlive(objects.GetEntity(id)) ? 1 : 0;
    writer.Field(count);
    for (int id = 1; id <= objects.GetUpperMark(); ++id)
    {
        const IEntity* entity = objects.GetEntity(id);
        if (IsStoredAlive(entity))
            entity->Store(stream);
    }
    TableFields(m_aiFreeHeads, m_aiTotals, m_aiFreeCounts, writer);
    stream.put('\0');
}

void CSettlerMgr::Store(KZ::CMapFile& file) const
{
    CPersistOutStream stream;
    StoreText(stream);
    // Checked before the chunk is written, so a text cut short by a stream error does not reach
    // the file.
    if (stream.fail())
        throw CVHFileException(3, "settlers");
    file.WriteStringChunk(uint16_t(CHUNK_ID), 0, stream.str());
}

void CSettlerMgr::Load(KZ::CMapFile& file)
{
    TraceF("CSettlerMgr load");
    CChunkHold chunk(file, CHUNK_ID);
    // A file without this chunk is no error: the manager starts with an alive count of zero.
    if (chunk.GetData() == nullptr)
    {
        ClearCounters();
        m_wCount = 0;
        return;
    }
    LoadText(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
}

void CSettlerMgr::LoadText(const char* text, size_t size)
{
    // The text ends at the first NUL or at size, whichever comes first: a NUL at index 6 of 10
    // bytes gives length 6, and the rest is ignored.
    size_t length = 0;
    while (length < size && text[length] != '\0')
        ++length;
    CPersistInStream stream(std::string(text, length));
    // Holds the settlers until the commit below; an exception before that destroys those read so
    // far.
    std::vector<std::unique_ptr<CSettler>> settlers;
    TTable heads = {};
    TTable totals = {};
    TTable frees = {};
    try
    {
        CFieldReader reader(stream);
        reader.Version(CHUNK_VERSION);
        const int32_t count = reader.Read<int32_t>(FIELD.InRange(0, MAX_SETTLERS));
        for (int32_t i = 0; i < count; ++i)
        {
            std::unique_ptr<CPersistence> object = CPersistence::CreateFromStream(stream);
            // The stream can name another persistent class, so both the class and the entity kind
            // are tested. Until release, object still owns it and frees it on the throw.
            auto* settler = dynamic_cast<CSettler*>(object.get());
            if (settler == nullptr || settler->GetKind() != EntityKind::SETTLER)
                throw CKZInvalidMapException();
            (void)object.release();
            settlers.emplace_back(settler);
        }
        TableFields(heads, totals, frees, reader);
        if (stream.fail())
            throw CPersistence::SerialError();
        // Must stay ahead of the commit: if this check throws, the manager's tables and count are
        // still untouched.
        Service<IBuildingWorkService>().CheckLoadedSettlers();
    }
    catch (const CKZInvalidMapException&)
    {
        TraceF("output defect");
        throw;
    }
    catch (const CVHException&)
    {
        // An id the table cannot take is damaged data like any other.
        TraceF("output defect");
        throw CKZInvalidMapException();
    }

    // The commit starts here. The alive count is rebuilt from the settlers read, while the totals
    // and free counts are taken from the saved tables.
    m_wCount = 0;
    for (int p = 0; p < PLAYERS; ++p)
    {
        for (int t = 0; t < TYPES; ++t)
        {
            m_aiFreeHeads[p][t] = heads[p][t];
            m_aiTotals[p][t] = totals[p][t];
            m_aiFreeCounts[p][t] = frees[p][t];
        }
    }
    for (std::unique_ptr<CSettler>& settler : settlers)
    {
        ++m_wCount;
        // The tables are already in place when this runs, and the pointer is given up only
        // afterwards.
        settler->AfterLoad();
        // The entity table owns the settler from here on.
        (void)settler.release();
    }
}

void CSettlerMgr::PlaceMapSettlers(KZ::CMapFile& file, int chunkId)
{
    uint32_t count = 0;
    uint32_t length = 0;
    const uint8_t* data = file.LoadChunk(uint16_t(chunkId), 0, &count, &length);
    if (data == nullptr)
        return;
    // Releases the chunk on return and also when the record overload throws. It stands after the
    // null test, so an absent chunk is not released.
    struct SRelease
    {
        KZ::CMapFile& m_File;
        uint16_t m_wId;
        ~SRelease() { m_File.ReleaseChunk(m_wId, 0); }
    } release{file, uint16_t(chunkId)};
    PlaceMapSettlers(data, length, count);
}

void CSettlerMgr::PlaceMapSettlers(const uint8_t* records, size_t size, uint32_t count)
{
    // Three records need exactly 18 bytes; 17 or 19 are refused before any settler is placed.
    if (size_t(count) * MAP_RECORD_SIZE != size)
    {
        SettlerTrace("map settlers: %u records do not fill %zu bytes", count, size);
        throw CKZInvalidMapException();
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        // Bytes 0-1 hold x, 2-3 y, 4 the type, 5 the player: 10 0 20 0 1 2 is type 1 of player 2
        // at (10, 20).
        const uint8_t* record = records + size_t(i) * MAP_RECORD_SIZE;
        const int x = LittleEndian::Load16(record);
        const int y = LittleEndian::Load16(record + 2);
        const int type = record[4];
        const int player = record[5];
        const bool settler = type >= 1 && type <= SettlerType::LAST;
        const bool vehicle = type >= 201 && type <= 205;
        // Player 0 is refused here although the manager's tables have a row for it. A bad record
        // costs only itself; the loop goes on.
        if (player < 1 || player > MAX_PLAYERS || !SettlerWorld::IsOnMap(x, y) || (!settler && !vehicle))
        {
            SettlerTrace("map settler %u skipped: type %d, player %d at (%d, %d)", i, type, player, x, y);
            continue;
        }
        // Record types 201 to 205 become vehicle types 1 to 5, so 203 adds vehicle type 3.
        if (vehicle)
            Service<IVehicleService>().AddVehicle(x, y, player, type - 200);
        else if (CreateSettler(x, y, player, type, 0) == 0)
            SettlerTrace("map settler %u not created: type %d of player %d at (%d, %d) has no role in the settler "
                         "values, or the table is full",
                         i, type, player, x, y);
    }
}
