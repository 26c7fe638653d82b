/*
 * Checks the economy lookup tables against literal expected values. Each test walks a local array
 * of cases, turns a key such as people plus good or people plus type into a table row, and
 * compares that row's fields. Unsuccessful lookups are covered as carefully as successful ones,
 * because they yield a readable empty row or a 0 instead of an error. Row counts and row numbers
 * are pinned too, so inserting or removing a table row means updating the numbers here.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "libs/economyplanner/EcoTables.h"

namespace {

using namespace EcoTables;

TEST(EcoTables, ChainsByPeopleAndGood) {
    const struct {
        int32_t nPeople;
        int32_t nGood;
        int32_t nRow;
        // Places not named in a case are zero filled, so {18, 28} is compared as 18, 28, 0, 0, 0
        // and a stray extra building in the row fails.
        std::array<int32_t, 5> aBuildings;
    } cases[] = {
        {1, 24, 9, {11, 12, 8}},   // meat of the Vikings: pigs
        {2, 24, 8, {11, 12, 8}},   // of the Maya: goats
        {2, 2, 14, {18, 28}},      // ammunition of the Maya
        {0, 2, 15, {4, 28}},       // of the Romans
        {1, 2, 16, {28}},          // of the Vikings
        {0, 7, 1, {1, 3}},         // boards, a row for all three
        {2, 7, 1, {1, 3}},
        {0, 37, 12, {35}},         // wine
        {0, 12, 0, {}},            // no chain for flour
        {3, 7, 0, {}},             // the Dark Tribe has none
        {0, 38, 0, {}},            // past the goods
        {-1, 7, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChainRowOf(c.nPeople, c.nGood), c.nRow) << c.nPeople << " " << c.nGood;
        // The cases without a chain go through here as well: row 0 must be readable and hold five
        // zeros.
        EXPECT_EQ(ChainRow(ChainRowOf(c.nPeople, c.nGood)).aBuildings, c.aBuildings) << c.nPeople << " " << c.nGood;
    }
    EXPECT_EQ(ChainRowCount(), 18);
    // Good 0 finds the row whose index equals the count, not row 0 as the failed look-ups above
    // do.
    EXPECT_EQ(ChainRowOf(0, 0), 18);  // the closing row
    EXPECT_EQ(std::string(ChainRow(9).pName), "Pigs");
}

TEST(EcoTables, BuildingRowsByPeopleAndType) {
    const struct {
        int32_t nPeople;
        int32_t nType;
        int32_t nRadius;
        int32_t nInput1;
        int32_t nOutput;
        int32_t nTool;
        int32_t nArea;
        int32_t nWorker;
        int32_t nCost;
        int32_t nValue3;
        int32_t nValue4;
    } cases[] = {
        {0, 1, 70, 0, 22, 4, 112, 4, 22, 20, 8000},
        {2, 2, 20, 0, 0, 0, -1, 6, 50, 5, 10},
        {1, 7, 20, 0, 24, 0, 112, 11, 40, 10, 8000},
        {2, 8, 140, 13, 24, 4, -1, 18, 91, 0, 8000},  // goats to the Maya's butcher
        {1, 8, 140, 26, 24, 4, -1, 18, 91, 0, 8000},
        {0, 8, 140, 30, 24, 4, -1, 18, 91, 0, 8000},
        {0, 35, 20, 0, 37, 0, -2, 24, 17, 0, 8000},
        {2, 37, 70, 1, 35, 0, -1, 28, 500, 0, 8000},
        {1, 44, 200, 0, 0, 0, -1, 0, 500, 0, 8000},
    };
    for (const auto& c : cases) {
        const SBuildingRow& row = BuildingRowFor(c.nPeople, c.nType);
        EXPECT_EQ(row.nBuildingType, c.nType);
        EXPECT_EQ(row.nSearchRadius, c.nRadius) << c.nType;
        EXPECT_EQ(row.nInputGood1, c.nInput1) << c.nType;
        EXPECT_EQ(row.nOutputGood, c.nOutput) << c.nType;
        EXPECT_EQ(row.nToolGood, c.nTool) << c.nType;
        // Several types share the code -1, so it can't be turned back into one type;
        // TypeOfAreaCode(-1) is expected to give 0.
        EXPECT_EQ(row.nAreaCode, c.nArea) << c.nType;
        EXPECT_EQ(row.nWorker, c.nWorker) << c.nType;
        EXPECT_EQ(row.nBaseCost, c.nCost) << c.nType;
        EXPECT_EQ(row.nValue3, c.nValue3) << c.nType;
        EXPECT_EQ(row.nValue4, c.nValue4) << c.nType;
        EXPECT_EQ(row.nTracked, 1) << c.nType;
    }
    // Types one people lacks, and the Dark Tribe, map to the empty row 0.
    EXPECT_EQ(BuildingRowOf(1, 35), 0);
    EXPECT_EQ(BuildingRowOf(0, 36), 0);
    EXPECT_EQ(BuildingRowOf(3, 1), 0);
    EXPECT_EQ(BuildingRowOf(0, 80), 0);
    // The combined look-up still returns a row when the people has none; nTracked 0 tells it from
    // the found rows above, which all have 1.
    EXPECT_EQ(BuildingRowFor(3, 1).nTracked, 0);
    EXPECT_EQ(AreaCodeOf(1, 3), 0);
    // The type comes first here and the people second, the reverse of BuildingRowOf; 96 leads back
    // to type 4 in the area cases below.
    EXPECT_EQ(AreaCodeOf(4, 1), 96);
    // The closing row sits at the index equal to the count, 42, and must be readable there.
    const SBuildingRow& closing = BuildingRow(BuildingRowCount());
    EXPECT_EQ(closing.nBuildingType, 0);
    EXPECT_EQ(closing.nAreaCode, -1);
    EXPECT_EQ(closing.nTracked, 0);
    EXPECT_EQ(BuildingRowCount(), 42);
}

TEST(EcoTables, ProducersAndAreaCodes) {
    const struct {
        int32_t nGood;
        // Counts from 0 over matching table rows, not distinct types, so good 24 reaches type 7 at
        // n = 3; a result of 0 ends the walk.
        int32_t n;
        int32_t nType;
    } producers[] = {
        {32, 0, 4}, {32, 1, 14}, {32, 2, 0},  // stone: the stone cutter, then the mine
        {24, 0, 8}, {24, 3, 7}, {24, 4, 0},   // meat: three butcher rows, then the hunter
        {0, 0, 0}, {37, 0, 35},
    };
    for (const auto& c : producers) EXPECT_EQ(ProducerOf(c.nGood, c.n), c.nType) << c.nGood << " " << c.n;

    const struct {
        int32_t nArea;
        int32_t nType;
    } areas[] = {{-1, 0}, {112, 1}, {96, 4}, {0, 6}, {-3, 11}, {80, 14}, {-6, 36}, {-5, 0}};
    // Code 0 belongs to type 6, so 0 is a real area code; a code without a type gives type 0, as
    // -5 does.
    for (const auto& c : areas) EXPECT_EQ(TypeOfAreaCode(c.nArea), c.nType) << c.nArea;
}

}  // namespace
