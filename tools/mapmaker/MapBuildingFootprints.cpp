/*
 * Finds buildings that would stand on the same cell of a map. LoadBuildingData fills the shared
 * BuildingInfoTable, and CheckOverlaps then takes each building in order, collects its cells from
 * that table and claims them in one map of taken cells. The first cell already claimed ends the
 * check with an exception. CheckOverlaps also works without loaded data, when a building's own
 * cell is what remains to compare.
 */
#include "tools/mapmaker/MapBuildingFootprints.h"

#include "platform/os/File.h"

#include "BaseLib/LittleEndian.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingSymbols.h"
#include "tools/mapmaker/MapSource.h"

#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace
{
constexpr int PEOPLES = 4;

std::string ReadDataFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ksos::ReadWholeFile(path.c_str(), bytes))
        throw CMapSourceError(0, "the building data " + path + " cannot be read");
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

void CMapBuildingFootprints::LoadBuildingData(const std::string& dataFolder)
{
    RegisterGameDataSymbols();
    const std::string info = ReadDataFile(dataFolder + "/GameData/BuildingInfo.xml");
    BuildingInfoTable::Get().LoadFromText(info, ReadDataFile(dataFolder + "/GameData/BuildingTrigger.xml"));
}

void CMapBuildingFootprints::CheckOverlaps(const CMapSource& map)
{
    const std::vector<uint8_t> records = map.GetBuildingChunk();
    std::map<std::pair<int, int>, uint32_t> taken;  // cell to the building standing on it
    for (uint32_t i = 0; i < map.GetBuildingCount(); ++i)
    {
        // Of each record, bytes 0-1 hold x and 2-3 hold y, low byte first (2C 01 is 300), byte 4
        // the type and byte 5 the player.
        const uint8_t* record = records.data() + size_t(i) * CMapSource::BUILDING_RECORD_SIZE;
        const int x = LittleEndian::Load16(record), y = LittleEndian::Load16(record + 2);
        const int type = record[4], player = record[5];
        const auto it = map.m_Players.find(player);
        // A player without an entry counts as people 0.
        const int people = it != map.m_Players.end() ? int(it->second.m_uPeople) : 0;
        const bool anyPeople = people == CMapSource::RANDOM_PEOPLE;
        // Used as a set: the footprints of several peoples share cells, and claiming one twice
        // below would make the building overlap itself.
        std::map<std::pair<int, int>, bool> cells;
        cells[{x, y}] = true;
        // One round for a known people, all of 0 to 3 for a random one.
        for (int p = anyPeople ? 0 : people; p <= (anyPeople ? PEOPLES - 1 : people); ++p)
        {
            const SBuildingInfo& info = BuildingInfoTable::Get().GetInfo(p, type);
            ForEachCell(info, info.m_BuildingPosLines, [&](int dx, int dy) { cells[{x + dx, y + dy}] = true; });
        }
        for (const auto& [cell, unused] : cells)
        {
            // emplace keeps an existing entry and returns it. If building 0 at (10, 10) also
            // covers (11, 10), building 1 at (11, 10) finds that cell held by 0, and the error
            // names both lines.
            const auto [other, fresh] = taken.emplace(cell, i);
            if (!fresh)
                throw CMapSourceError(map.GetBuildingLine(i),
                                      "the building overlaps the building of line " +
                                          std::to_string(map.GetBuildingLine(other->second)) + " at cell (" +
                                          std::to_string(cell.first) + ", " + std::to_string(cell.second) + ")");
        }
    }
}
