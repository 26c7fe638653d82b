/*
 * Holds two constant tables, production chains and building rows, and answers lookups on them. At
 * compile time MakeIndex turns each table into a grid of row numbers by people and key, so
 * ChainRowOf and BuildingRowOf need just a range check and one array read. The row number then
 * goes to ChainRow or BuildingRow, which fall back to row 0 when it is out of range.
 * TypeOfAreaCode and ProducerOf go the other way, from a field back to a building type, by
 * scanning the building rows in table order, so that order decides their answers.
 */
#include "libs/economyplanner/EcoTables.h"

namespace EcoTables {
namespace {

// Goods, settlers and building types by the game's numbers.
enum : int32_t {
    // A good serves directly as a column of the chain index. The highest here is 37, which just
    // fits GOOD_COUNT, 38; a chain ending in a higher number needs a larger count.
    AGAVE = 1, AMMO = 2, AXE = 4, BOARD = 7, BREAD = 9, COAL = 10, FISH = 11, FLOUR = 12, GOAT = 13, GOLDBAR = 14,
    GOLDORE = 15, GRAIN = 16, HAMMER = 18, HONEY = 19, IRONBAR = 20, IRONORE = 21, LOG = 22, MEAD = 23, MEAT = 24,
    PICKAXE = 25, PIG = 26, ROD = 27, SAW = 28, SCYTHE = 29, SHEEP = 30, STONE = 32, SULFUR = 33, SWORD = 34,
    TEQUILA = 35, WATER = 36, WINE = 37
};
enum : int32_t {
    S_WOODCUTTER = 4, S_STONECUTTER = 5, S_FORESTER = 6, S_FARMERGRAIN = 7, S_FARMERANIMALS = 8, S_FISHER = 9,
    S_WATERWORKER = 10, S_HUNTER = 11, S_SAWMILLWORKER = 12, S_SMELTER = 13, S_MINEWORKER = 14, S_SMITH = 15,
    S_MILLER = 16, S_BAKER = 17, S_BUTCHER = 18, S_SHIPYARDWORKER = 19, S_CHARCOALMAKER = 21, S_AMMOMAKER = 22,
    S_VINTNER = 24, S_BEEKEEPER = 25, S_MEADMAKER = 26, S_AGAVEFARMER = 27, S_TEQUILAMAKER = 28
};
enum : int32_t {
    B_WOODCUTTER = 1, B_FORESTER = 2, B_SAWMILL = 3, B_STONECUTTER = 4, B_WATERWORK = 5, B_FISHER = 6, B_HUNTER = 7,
    B_SLAUGHTERHOUSE = 8, B_MILL = 9, B_BAKERY = 10, B_GRAINFARM = 11, B_ANIMALRANCH = 12, B_STONEMINE = 14,
    B_IRONMINE = 15, B_GOLDMINE = 16, B_COALMINE = 17, B_SULFURMINE = 18, B_SMELTGOLD = 19, B_SMELTIRON = 20,
    B_TOOLSMITH = 21, B_WEAPONSMITH = 22, B_BARRACKS = 24, B_CHARCOALMAKER = 25, B_AMMOMAKER = 28, B_SHIPYARD = 31,
    B_PORT = 32, B_MARKETPLACE = 33, B_VINYARD = 35, B_AGAVEFARMER = 36, B_TEQUILAMAKER = 37, B_BEEKEEPER = 38,
    B_MEADMAKER = 39, B_RESIDENCESMALL = 40, B_RESIDENCEMEDIUM = 41, B_RESIDENCEBIG = 42, B_SMALLTEMPLE = 43,
    B_BIGTEMPLE = 44
};
// The value 4 lies outside the people numbers 0 to 3, so it can stand in a row but finds nothing
// as a lookup argument.
constexpr int32_t ALL = PEOPLE_ALL;

// Row 0 is the empty row every missing pair maps to.
constexpr SChainRow CHAIN_ROWS[] = {
    {"", 0, 0, {}},
    {"Boards", ALL, BOARD, {B_WOODCUTTER, B_SAWMILL}},
    {"Stone", ALL, STONE, {B_STONECUTTER}},
    {"Weapons", ALL, SWORD, {B_COALMINE, B_SMELTIRON, B_WEAPONSMITH}},
    {"Iron", ALL, IRONBAR, {B_COALMINE, B_SMELTIRON}},
    {"Gold", ALL, GOLDBAR, {B_GOLDMINE, B_SMELTGOLD}},
    {"Fish", ALL, FISH, {B_FISHER}},
    {"Bread", ALL, BREAD, {B_GRAINFARM, B_MILL, B_BAKERY}},
    {"Goats", 2, MEAT, {B_GRAINFARM, B_ANIMALRANCH, B_SLAUGHTERHOUSE}},
    {"Pigs", 1, MEAT, {B_GRAINFARM, B_ANIMALRANCH, B_SLAUGHTERHOUSE}},
    {"Sheep", 0, MEAT, {B_GRAINFARM, B_ANIMALRANCH, B_SLAUGHTERHOUSE}},
    {"Drink", 2, TEQUILA, {B_AGAVEFARMER, B_TEQUILAMAKER}},
    {"Drink", 0, WINE, {B_VINYARD}},
    {"Drink", 1, MEAD, {B_BEEKEEPER, B_MEADMAKER}},
    {"Ammunition", 2, AMMO, {B_SULFURMINE, B_AMMOMAKER}},
    {"Ammunition", 0, AMMO, {B_STONECUTTER, B_AMMOMAKER}},
    {"Ammunition", 1, AMMO, {B_AMMOMAKER}},
    {"Logs", ALL, LOG, {B_WOODCUTTER}},
    {"End", 0, 0, {}},
};
// The number of the closing row, not the array size: 19 entries give 18. Valid row numbers run
// from 0 to this value inclusive.
constexpr int32_t CHAIN_ROW_COUNT = static_cast<int32_t>(std::size(CHAIN_ROWS)) - 1;

// A tracked row: fields 3 and 4 follow from the type, 13 is 0 and 14 is 1.
constexpr SBuildingRow Row(int32_t nPeople, int32_t nType, int32_t nRadius, int32_t nBest, int32_t nIn1, int32_t nIn2,
                           int32_t nOut, int32_t nTool, int32_t nArea, int32_t nWorker, int32_t nCost) {
    // The woodcutter's Row(ALL, B_WOODCUTTER, 70, 2, 0, 0, LOG, AXE, 112, S_WOODCUTTER, 22)
    // becomes {4, 1, 70, 20, 8000, 2, 0, 0, 22, 4, 112, 4, 22, 0, 1}.
    const int32_t nValue3 = nType == B_WOODCUTTER ? 20 : nType == B_FORESTER ? 5 : nType == B_HUNTER ? 10 : 0;
    const int32_t nValue4 = nType == B_FORESTER ? 10 : 8000;
    // The values fill SBuildingRow by position, so they must follow its member order. All members
    // are int32_t, so two swapped values would still compile.
    return {nPeople, nType, nRadius, nValue3, nValue4, nBest, nIn1, nIn2, nOut, nTool, nArea, nWorker, nCost, 0, 1};
}

// Moving a row can change what TypeOfAreaCode and ProducerOf find first. The closing row must stay
// last, because both stop just before it. Slaughterhouse and ranch have one row per people, since
// the animal differs.
constexpr SBuildingRow BUILDING_ROWS[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    Row(ALL, B_WOODCUTTER, 70, 2, 0, 0, LOG, AXE, 112, S_WOODCUTTER, 22),
    Row(ALL, B_FORESTER, 20, 1, 0, 0, 0, 0, -1, S_FORESTER, 50),
    Row(ALL, B_SAWMILL, 70, 3, LOG, 0, BOARD, SAW, -1, S_SAWMILLWORKER, 51),
    Row(ALL, B_STONECUTTER, 40, 1, 0, 0, STONE, PICKAXE, 96, S_STONECUTTER, 20),
    Row(ALL, B_WATERWORK, 200, 2, 0, 0, WATER, 0, -1, S_WATERWORKER, 83),
    Row(ALL, B_FISHER, 20, 1, 0, 0, FISH, ROD, 0, S_FISHER, 42),
    Row(2, B_SLAUGHTERHOUSE, 140, 2, GOAT, 0, MEAT, AXE, -1, S_BUTCHER, 91),
    Row(1, B_SLAUGHTERHOUSE, 140, 2, PIG, 0, MEAT, AXE, -1, S_BUTCHER, 91),
    Row(0, B_SLAUGHTERHOUSE, 140, 2, SHEEP, 0, MEAT, AXE, -1, S_BUTCHER, 91),
    Row(ALL, B_HUNTER, 20, 1, 0, 0, MEAT, 0, 112, S_HUNTER, 40),
    Row(ALL, B_MILL, 40, 1, GRAIN, 0, FLOUR, 0, -1, S_MILLER, 111),
    Row(ALL, B_BAKERY, 140, 5, FLOUR, WATER, BREAD, 0, -1, S_BAKER, 30),
    Row(ALL, B_GRAINFARM, 40, 5, 0, 0, GRAIN, SCYTHE, -3, S_FARMERGRAIN, 25),
    Row(2, B_ANIMALRANCH, 40, 3, GRAIN, WATER, GOAT, 0, -1, S_FARMERANIMALS, 40),
    Row(1, B_ANIMALRANCH, 40, 3, GRAIN, WATER, PIG, 0, -1, S_FARMERANIMALS, 40),
    Row(0, B_ANIMALRANCH, 40, 3, GRAIN, WATER, SHEEP, 0, -1, S_FARMERANIMALS, 40),
    Row(ALL, B_STONEMINE, 80, 1, 0, 0, STONE, PICKAXE, 80, S_MINEWORKER, 50),
    Row(ALL, B_IRONMINE, 200, 3, 0, 0, IRONORE, PICKAXE, 32, S_MINEWORKER, 59),
    Row(ALL, B_GOLDMINE, 200, 5, 0, 0, GOLDORE, PICKAXE, 48, S_MINEWORKER, 71),
    Row(ALL, B_COALMINE, 200, 5, 0, 0, COAL, PICKAXE, 16, S_MINEWORKER, 77),
    Row(ALL, B_SULFURMINE, 20, 5, 0, 0, SULFUR, PICKAXE, 64, S_MINEWORKER, 67),
    Row(ALL, B_SMELTGOLD, 200, 3, GOLDORE, COAL, GOLDBAR, 0, -1, S_SMELTER, 43),
    Row(ALL, B_SMELTIRON, 60, 3, COAL, IRONORE, IRONBAR, 0, -1, S_SMELTER, 48),
    Row(ALL, B_TOOLSMITH, 80, 1, COAL, IRONORE, 0, HAMMER, -1, S_SMITH, 50),
    Row(ALL, B_WEAPONSMITH, 200, 3, IRONBAR, COAL, SWORD, HAMMER, -1, S_SMITH, 37),
    Row(ALL, B_BARRACKS, 20, 1, 0, 0, 0, 0, -1, 0, 500),
    Row(ALL, B_CHARCOALMAKER, 20, 3, LOG, 0, COAL, 0, -1, S_CHARCOALMAKER, 500),
    Row(ALL, B_AMMOMAKER, 20, 1, 0, 0, 0, 0, -1, S_AMMOMAKER, 500),
    Row(ALL, B_SHIPYARD, 20, 1, 0, 0, 0, 0, -1, S_SHIPYARDWORKER, 500),
    Row(ALL, B_PORT, 20, 1, 0, 0, 0, 0, -1, 0, 500),
    Row(ALL, B_MARKETPLACE, 20, 1, 0, 0, 0, 0, -1, 0, 500),
    Row(0, B_VINYARD, 20, 5, 0, 0, WINE, 0, -2, S_VINTNER, 17),
    Row(2, B_AGAVEFARMER, 70, 5, 0, 0, AGAVE, 0, -6, S_AGAVEFARMER, 500),
    Row(2, B_TEQUILAMAKER, 70, 5, AGAVE, WATER, TEQUILA, 0, -1, S_TEQUILAMAKER, 500),
    Row(1, B_BEEKEEPER, 70, 3, 0, 0, HONEY, 0, -4, S_BEEKEEPER, 500),
    Row(1, B_MEADMAKER, 70, 3, HONEY, WATER, MEAD, 0, -1, S_MEADMAKER, 500),
    Row(ALL, B_RESIDENCESMALL, 20, 1, 0, 0, 0, 0, -1, 0, 500),
    Row(ALL, B_RESIDENCEMEDIUM, 20, 1, 0, 0, 0, 0, -1, 0, 500),
    Row(ALL, B_RESIDENCEBIG, 20, 1, 0, 0, 0, 0, -1, 0, 500),
    Row(ALL, B_SMALLTEMPLE, 200, 1, 0, 0, 0, 0, -1, 0, 500),
    Row(ALL, B_BIGTEMPLE, 200, 1, 0, 0, 0, 0, -1, 0, 500),
    {ALL, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0},
};
constexpr int32_t BUILDING_ROW_COUNT = static_cast<int32_t>(std::size(BUILDING_ROWS)) - 1;

// Maps [people][key] to a row number. KEYS must be greater than the largest key in the rows; as
// both grids are constexpr, a key beyond it stops the build.
template <int32_t KEYS, typename ROW, typename KEY>
constexpr std::array<std::array<int32_t, KEYS>, PEOPLE_COUNT> MakeIndex(const ROW* pRows, int32_t nRows, KEY key) {
    // The braces zero the grid, so a cell that no row claims means row 0.
    std::array<std::array<int32_t, KEYS>, PEOPLE_COUNT> index{};
    // Runs through the closing row, whose key is 0; in the building grid, type 0 therefore leads
    // to row 42. If two rows claim one cell, the later row wins.
    for (int32_t nRow = 1; nRow <= nRows; ++nRow) {
        const int32_t nKey = key(pRows[nRow]);
        const int32_t nPeople = pRows[nRow].nPeople;
        // People 3 is left out, so its cells stay 0. Row 1, Boards, is written for three peoples,
        // while row 8, Goats, goes only to index[2][MEAT].
        for (int32_t p = 0; p < 3; ++p)
            if (nPeople == p || nPeople == PEOPLE_ALL) index[p][nKey] = nRow;
    }
    return index;
}

constexpr auto CHAIN_INDEX =
    MakeIndex<GOOD_COUNT>(CHAIN_ROWS, CHAIN_ROW_COUNT, [](const SChainRow& row) { return row.nEndGood; });
constexpr auto BUILDING_INDEX = MakeIndex<BUILDING_TYPE_COUNT>(
    BUILDING_ROWS, BUILDING_ROW_COUNT, [](const SBuildingRow& row) { return row.nBuildingType; });

constexpr bool InRange(int32_t nValue, int32_t nEnd) { return nValue >= 0 && nValue < nEnd; }

}  // namespace

// Both arguments are tested first because the array's operator[] does no check of its own. For
// people 1 and MEAT the answer is 9, the Pigs row.
int32_t ChainRowOf(int32_t nPeople, int32_t nGood) {
    return InRange(nPeople, PEOPLE_COUNT) && InRange(nGood, GOOD_COUNT) ? CHAIN_INDEX[nPeople][nGood] : 0;
}

// The end of InRange is exclusive, hence the + 1 that lets the closing row through. The reference
// is to constant static data, so it stays valid for the whole run.
const SChainRow& ChainRow(int32_t nRow) { return CHAIN_ROWS[InRange(nRow, CHAIN_ROW_COUNT + 1) ? nRow : 0]; }

int32_t ChainRowCount() { return CHAIN_ROW_COUNT; }

int32_t BuildingRowOf(int32_t nPeople, int32_t nType) {
    return InRange(nPeople, PEOPLE_COUNT) && InRange(nType, BUILDING_TYPE_COUNT) ? BUILDING_INDEX[nPeople][nType] : 0;
}

const SBuildingRow& BuildingRow(int32_t nRow) {
    return BUILDING_ROWS[InRange(nRow, BUILDING_ROW_COUNT + 1) ? nRow : 0];
}

// A pair with no row, such as a vineyard for people 1, yields row 0 with all fields 0, so a type
// of 0 in the result shows the miss.
const SBuildingRow& BuildingRowFor(int32_t nPeople, int32_t nType) { return BuildingRow(BuildingRowOf(nPeople, nType)); }

int32_t BuildingRowCount() { return BUILDING_ROW_COUNT; }

// Types may share a code: woodcutter and hunter both have 112, and the answer is 1, the
// woodcutter, whose row comes first.
int32_t TypeOfAreaCode(int32_t nAreaCode) {
    // Many rows hold -1; without this test the scan would answer 2, the forester, the first of
    // them.
    if (nAreaCode == -1) return 0;
    for (int32_t nRow = 1; nRow < BUILDING_ROW_COUNT; ++nRow)
        if (BUILDING_ROWS[nRow].nAreaCode == nAreaCode) return BUILDING_ROWS[nRow].nBuildingType;
    return 0;
}

// Takes the type first, the reverse of BuildingRowFor. A pair with no row answers 0 from the empty
// row, not -1.
int32_t AreaCodeOf(int32_t nType, int32_t nPeople) { return BuildingRowFor(nPeople, nType).nAreaCode; }

// Counts rows, not distinct types: MEAT has three slaughterhouse rows and then the hunter's, so n
// of 0, 1 or 2 gives 8 and n of 3 gives 7.
int32_t ProducerOf(int32_t nGood, int32_t n) {
    // Rows such as the forester's hold 0 as their output and would otherwise match.
    if (nGood == 0) return 0;
    for (int32_t nRow = 1; nRow < BUILDING_ROW_COUNT; ++nRow) {
        if (BUILDING_ROWS[nRow].nOutputGood != nGood) continue;
        // n drops once per matching row and is 0 at the wanted one. A negative n never gets there,
        // so the scan ends with 0.
        if (n-- == 0) return BUILDING_ROWS[nRow].nBuildingType;
    }
    return 0;
}

}  // namespace EcoTables
