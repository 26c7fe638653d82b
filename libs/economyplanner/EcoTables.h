// What the planner knows of the economy: the production chains per people
// and good, and the building rows per people and building type. Both are
// fixed at compile time; nothing fills or changes them at run time.
#pragma once

#include <array>
#include <cstdint>

namespace EcoTables {

inline constexpr int32_t PEOPLE_COUNT = 4;  // 3, the Dark Tribe, has no rows
inline constexpr int32_t PEOPLE_ALL = 4;     // a row for each of 0, 1 and 2
inline constexpr int32_t GOOD_COUNT = 38;
inline constexpr int32_t BUILDING_TYPE_COUNT = 80;
inline constexpr int32_t CHAIN_BUILDINGS = 5;

struct SChainRow {
    const char* pName;
    int32_t nPeople;
    int32_t nEndGood;
    std::array<int32_t, CHAIN_BUILDINGS> aBuildings;  // 0 ends the list
};

struct SBuildingRow {
    int32_t nPeople;
    int32_t nBuildingType;
    int32_t nSearchRadius;
    int32_t nValue3;  // kept with the row, not read by the planner
    int32_t nValue4;  // kept with the row, not read by the planner
    int32_t nBestSiteCount;
    int32_t nInputGood1;
    int32_t nInputGood2;
    int32_t nOutputGood;
    int32_t nToolGood;
    int32_t nAreaCode;  // -1: works no map resource
    int32_t nWorker;
    int32_t nBaseCost;
    int32_t nDistanceCost;
    int32_t nTracked;
};

// Row number (0: none) of the chain for (people, good); row 0 names no
// building.
int32_t ChainRowOf(int32_t nPeople, int32_t nGood);
const SChainRow& ChainRow(int32_t nRow);
int32_t ChainRowCount();  // rows numbered from 1, the closing row included

// Row number (0: none) of the building row for (people, type).
int32_t BuildingRowOf(int32_t nPeople, int32_t nType);
const SBuildingRow& BuildingRow(int32_t nRow);
const SBuildingRow& BuildingRowFor(int32_t nPeople, int32_t nType);
int32_t BuildingRowCount();

// The building type of the first row working the area code; 0 for -1 or
// none.
int32_t TypeOfAreaCode(int32_t nAreaCode);
int32_t AreaCodeOf(int32_t nType, int32_t nPeople);
// The n-th (from 0) building type that makes the good, over all peoples'
// rows in table order; 0 for good 0 or none.
int32_t ProducerOf(int32_t nGood, int32_t n);

}  // namespace EcoTables
