// Chunks 162 and 182 of a saved game and the buildings of a map file.

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/TraceF.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/ChunkHold.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"

namespace
{
// Kills are not looked at here; the caller filters them. A null entity, as a free table id gives,
// is simply not stored.
bool IsStoredKind(const IEntity* e) { return e && (e->GetKind() == EntityKind::BUILDING || e->GetKind() == 10); }

// A player takes part when it has a record of a people of the game.
bool IsPlayerInGame(int player)
{
    // The range test has to come first because it guards the index into the player records. Slot 0
    // is never a player in the game, though the tables of the manager have a slot for it.
    return player >= 1 && player <= MAX_PLAYERS && g_aPlayerRecords[player].m_iRace >= 0 &&
           g_aPlayerRecords[player].m_iRace <= 3;
}
}  // namespace

// The order of the writes is the format: version, count, list heads, amounts, cursors, then the
// number of objects and the objects themselves. LoadChunks reads the values back in this sequence,
// so a change here needs the same change there and a new CHUNK_VERSION.
std::string CBuildingMgr::StoreBuildingsText() const
{
    CPersistOutStream out;
    WriteUInt32(out, CHUNK_VERSION);
    WriteInt32(out, m_nBuildingCount);
    for (uint32_t v : m_FirstBuilding)
        WriteUInt32(out, v);
    for (const auto& a : m_Amounts)
    {
        WriteUInt32(out, a[0]);
        WriteUInt32(out, a[1]);
    }
    for (int32_t v : m_Cursor)
        WriteInt32(out, v);
    // The entities are collected before any is written because their number must stand ahead of
    // them in the text.
    std::vector<const IEntity*> stored;
    if (g_pMapObjectMgr)
    {
        // The upper mark is itself a valid id, hence the <=; the second test keeps the walk inside
        // the entity table.
        for (int id = 0; id <= g_pMapObjectMgr->GetUpperMark() && id < ENTITY_TABLE_SIZE; ++id)
        {
            const IEntity* e = g_pMapObjectMgr->GetEntity(id);
            // A building killed and waiting for deletion is no longer a building of the game.
            if (IsStoredKind(e) && !e->IsKilled())
                stored.push_back(e);
        }
    }
    WriteUInt32(out, uint32_t(stored.size()));
    for (const IEntity* e : stored)
        e->Store(out);
    // One test at the end covers all the writes above, since a stream that has failed stays
    // failed.
    if (!out)
        throw CKZInvalidMapException();
    return out.str();
}

// Layout: begin guard, the manager's own window as targets and then states, one table per player
// and slot, end guard. The size adds up to 2 + 2 * 1024 + 9 * 30 * (1 + 1024) + 2 = 278802, which
// is DIGGER_CHUNK_SIZE; changing WINDOW, DIG_SLOTS or PLAYER_SLOTS changes the chunk and must
// change that constant too.
std::vector<uint8_t> CBuildingMgr::StoreDiggerBytes() const
{
    std::vector<uint8_t> bytes(DIGGER_CHUNK_SIZE);
    LittleEndian::Store16(&bytes[0], DIGGER_GUARD_BEGIN);
    std::memcpy(&bytes[2], m_Level.m_abyTarget.data(), WINDOW_CELLS);
    std::memcpy(&bytes[2 + WINDOW_CELLS], m_Level.m_abyState.data(), WINDOW_CELLS);
    size_t at = 2 + 2 * WINDOW_CELLS;
    for (const auto& player : m_DiggerTables)
    {
        for (const SDiggerTable& t : player)
        {
            bytes[at++] = t.m_byInUse;
            std::memcpy(&bytes[at], t.m_abyTarget.data(), WINDOW_CELLS);
            at += WINDOW_CELLS;
        }
    }
    LittleEndian::Store16(&bytes[at], DIGGER_GUARD_END);
    return bytes;
}

void CBuildingMgr::Store(KZ::CMapFile& file) const
{
    TraceF("BuildingMgr store\n");
    // A stream that fails is a failed save, never a chunk of what happened to be written.
    std::string text = StoreBuildingsText();
    // The terminating zero is part of the chunk and is counted in its length.
    text.push_back('\0');
    file.WriteChunk(CHUNK_BUILDINGS, 0, uint32_t(text.size()), text.data());
    const std::vector<uint8_t> digger = StoreDiggerBytes();
    file.WriteChunk(CHUNK_DIGGERTABS, 0, uint32_t(digger.size()), digger.data());
}

void CBuildingMgr::Load(KZ::CMapFile& file)
{
    TraceF("BuildingMgr load\n");
    CChunkHold buildings(file, CHUNK_BUILDINGS);
    // A file without chunk 162 leaves the manager as it is. With chunk 162 present, chunk 182 is
    // required: its absence reaches LoadChunks as null and throws.
    if (!buildings.GetData())
        return;
    CChunkHold digger(file, CHUNK_DIGGERTABS);
    LoadChunks(reinterpret_cast<const char*>(buildings.GetData()), buildings.GetLength(), digger.GetData(),
               digger.GetLength());
}

// Works in two phases. First everything is read into locals and checked, with each throw written
// here in this phase; then Reset clears the manager and the checked values are moved in. Until
// then the created objects belong to the local vector, so a throw destroys them.
void CBuildingMgr::LoadChunks(const char* text, size_t textLength, const uint8_t* digger, size_t diggerLength)
{
    // The null and length tests must precede the guard reads, which touch the first and last two
    // bytes of the chunk.
    if (!digger || diggerLength != DIGGER_CHUNK_SIZE || LittleEndian::Load16(digger) != DIGGER_GUARD_BEGIN ||
        LittleEndian::Load16(digger + DIGGER_CHUNK_SIZE - 2) != DIGGER_GUARD_END)
        throw CKZInvalidMapException();
    // A load that threw halfway may have left ids here, and they would name buildings of another
    // game.
    m_StandInsToSetUp.clear();
    CPersistInStream in(std::string(text, textLength));
    if (ReadUInt32(in) != CHUNK_VERSION)
        throw CKZInvalidMapException();
    const int32_t count = ReadInt32(in);
    // The copies only supply arrays of the right type and size; every element is overwritten from
    // the stream.
    auto first = m_FirstBuilding;
    auto amounts = m_Amounts;
    auto cursor = m_Cursor;
    for (uint32_t& v : first)
        v = ReadUInt32(in);
    for (auto& a : amounts)
    {
        a[0] = ReadUInt32(in);
        a[1] = ReadUInt32(in);
    }
    for (int32_t& v : cursor)
        v = ReadInt32(in);
    const uint32_t n = ReadUInt32(in);
    // The count is stored twice, as the manager's own number and as the number of objects that
    // follow, and both must agree.
    if (n > uint32_t(MAX_BUILDINGS) || count < 0 || uint32_t(count) != n || !g_pMapObjectMgr)
        throw CKZInvalidMapException();
    std::vector<std::unique_ptr<CPersistence>> objects;
    for (uint32_t i = 0; i < n; ++i)
    {
        std::unique_ptr<CPersistence> object = CPersistence::CreateFromStream(in);
        // The cast also yields null for a null object, so a failed creation is rejected along with
        // an object of another class.
        if (!dynamic_cast<CBuilding*>(object.get()))
            throw CKZInvalidMapException();
        objects.push_back(std::move(object));
    }
    // The stored tables must describe exactly the loaded buildings: every
    // list runs through buildings of its own (player, type) with matching
    // links, the amounts are the buildings counted, a cursor names one of them.
    std::array<std::array<uint32_t, 2>, PLAYER_SLOTS * BuildingType::COUNT> counted{};
    // This is a second loop because the link checks look up neighbours by id, and a neighbour may
    // come later in the stream; all objects must exist first.
    for (const auto& object : objects)
    {
        const auto* b = static_cast<const CBuilding*>(object.get());
        const int player = b->GetPlayer();
        const int type = b->GetType();
        if (!IsListKey(player, type))
            throw CKZInvalidMapException();
        auto sameList = [&](int id) {
            const CBuilding* o = GetBuilding(id);
            return o && o->GetPlayer() == player && o->GetType() == type;
        };
        // Id 0 means no building. For a list 5, 9 the head entry is 5, building 5 has previous 0
        // and next 9, and building 9 has previous 5. A building must be the head exactly when it
        // has no previous one. In the test below, sameList runs before each neighbour is
        // dereferenced and so rules out null.
        const bool head = first[size_t(Index(player, type))] == b->GetId();
        if (head != (b->GetPrevInList() == 0) || (b->GetPrevInList() && !sameList(b->GetPrevInList())) ||
            (b->GetPrevInList() && GetBuilding(b->GetPrevInList())->GetNextInList() != b->GetId()) ||
            (b->GetNextInList() && !sameList(b->GetNextInList())) ||
            (b->GetNextInList() && GetBuilding(b->GetNextInList())->GetPrevInList() != b->GetId()))
            throw CKZInvalidMapException();
        // A stand-in's role is set up as just finished below: it has no stored state to check.
        if (std::find(m_StandInsToSetUp.begin(), m_StandInsToSetUp.end(), b->GetId()) == m_StandInsToSetUp.end())
            b->GetRole()->CheckLoaded(*b);
        // Index 0 counts sites and index 1 finished buildings, the same order as in m_Amounts.
        ++counted[size_t(Index(player, type))][b->GetRole()->GetRoleKind() == HouseKind::BUILDINGSITE ? 0 : 1];
    }
    // Visits also the keys without a building, which the loop above never reached: their amounts,
    // head and cursor must all be 0. The division and remainder undo Index.
    for (int key = 0; key < PLAYER_SLOTS * BuildingType::COUNT; ++key)
    {
        const int player = key / BuildingType::COUNT;
        const int type = key % BuildingType::COUNT;
        auto named = [&](int id) {
            const CBuilding* o = GetBuilding(id);
            return o && o->GetPlayer() == player && o->GetType() == type;
        };
        if (counted[size_t(key)] != amounts[size_t(key)] || (first[size_t(key)] && !named(int(first[size_t(key)]))) ||
            (cursor[size_t(key)] && !named(cursor[size_t(key)])))
            throw CKZInvalidMapException();
    }
    // Must come after the last check and before the assignments, which it would otherwise wipe
    // out.
    Reset();
    m_nBuildingCount = count;
    m_FirstBuilding = first;
    m_Amounts = amounts;
    m_Cursor = cursor;
    std::memcpy(m_Level.m_abyTarget.data(), digger + 2, WINDOW_CELLS);
    std::memcpy(m_Level.m_abyState.data(), digger + 2 + WINDOW_CELLS, WINDOW_CELLS);
    size_t at = 2 + 2 * WINDOW_CELLS;
    for (auto& player : m_DiggerTables)
    {
        for (SDiggerTable& t : player)
        {
            t.m_byInUse = digger[at++];
            std::memcpy(t.m_abyTarget.data(), digger + at, WINDOW_CELLS);
            at += WINDOW_CELLS;
        }
    }
    // The release ends the vector's ownership; without it the buildings would be deleted on
    // return.
    for (auto& object : objects)
        static_cast<CBuilding*>(object.release())->ClearSelectionFlags();
    // A building finished under a stand-in role starts as finishing starts
    // it: piles laid out, waiting for its worker, its health as saved.
    for (const uint16_t id : m_StandInsToSetUp)
    {
        if (CBuilding* building = GetBuilding(id))
        {
            // Read before Init and written back after it, so whatever Init does to the health does
            // not last.
            const int health = building->GetHealth();
            building->GetRole()->Init(*building);
            building->SetHealth(health);
        }
    }
    m_StandInsToSetUp.clear();
}

void CBuildingMgr::LoadMapBuildings(KZ::CMapFile& file, int chunkId)
{
    CChunkHold chunk(file, chunkId);
    if (chunk.GetData())
        LoadMapBuildingRecords(chunk.GetData(), chunk.GetLength());
}

// A record has 20 bytes: x and y as 16-bit values, type at 4, player at 5, a garrison switch at 6
// and nine soldier amounts at 7 to 15; the last four bytes are not read. A bad record is skipped
// and the rest still load.
void CBuildingMgr::LoadMapBuildingRecords(const uint8_t* data, size_t length)
{
    m_bLoadingMapBuildings = true;
    const int width = g_WorldManager.GetWidth();
    // Per cell, 1 + the record whose building stands on it: two buildings
    // on one cell would share it, so the later record is skipped.
    std::vector<uint32_t> standing(size_t(width) * size_t(std::max(0, g_WorldManager.GetHeight())), 0);
    // An incomplete record at the end is ignored: with 50 bytes, records start at 0 and 20, and 40
    // is refused because 60 exceeds 50.
    for (size_t at = 0; at + MAP_RECORD_SIZE <= length; at += MAP_RECORD_SIZE)
    {
        const uint8_t* r = data + at;
        const int x = LittleEndian::Load16(r);
        const int y = LittleEndian::Load16(r + 2);
        const int type = r[4];
        const int player = r[5];
        // Type 0 marks an empty record and is passed over without a trace.
        if (type == 0)
            continue;
        // Every cell of a building lies within 14 of its position: the whole
        // building must stand on the map.
        const int margin = BuildingInfoTable::MAX_CELL_OFFSET;
        // On a map 256 wide, x may run from 14 to 241. This also keeps the cell indices into
        // standing valid, and the type and player tests protect the table lookups that follow.
        if (type > BuildingType::LAST || !IsPlayerInGame(player) || x < margin || y < margin || x + margin >= width ||
            y + margin >= g_WorldManager.GetHeight())
        {
            TraceWarningF("map building record %u skipped: type %d, player %d, position %d, %d\n",
                   unsigned(at / MAP_RECORD_SIZE), type, player, x, y);
            continue;
        }
        const uint32_t record = uint32_t(at / MAP_RECORD_SIZE);
        const SBuildingInfo& info = BuildingInfoTable::Get().GetInfo(g_aPlayerRecords[player].m_iRace, type);
        uint32_t overlapped = 0;
        // The walk is not cut short; the test keeps the first hit, so the trace names that record.
        ForEachCell(info, info.m_BuildingPosLines, [&](int dx, int dy) {
            if (!overlapped)
                overlapped = standing[size_t(g_WorldManager.GetCellIndex(x + dx, y + dy))];
        });
        if (overlapped)
        {
            TraceWarningF("map building record %u skipped: type %d at %d, %d overlaps the building of record %u\n",
                   unsigned(record), type, x, y, unsigned(overlapped - 1));
            continue;
        }
        const int id = AddBuilding(x, y, player, type, false);
        if (id != 0)
            ForEachCell(info, info.m_BuildingPosLines, [&](int dx, int dy) {
                // Stored plus one because 0 means a free cell. Cells are marked only once the
                // building exists, so a failed record does not block a later one.
                standing[size_t(g_WorldManager.GetCellIndex(x + dx, y + dy))] = record + 1;
            });
        // The id is tested first, since GetBuilding gives null for 0.
        if (id == 0 || r[6] == 0 || !IsMilitaryBuildingType(GetBuilding(id)->GetType()))
            continue;
        // Byte 7 + k holds the number of soldiers of kind k: a 2 at byte 7 and a 1 at byte 10 ask
        // for two of kind 0 and one of kind 3.
        for (int k = 0; k <= 8; ++k)
        {
            for (int i = 0; i < r[7 + k]; ++i)
                AddSoldierToBuilding(id, k);
        }
    }
    m_bLoadingMapBuildings = false;
}
