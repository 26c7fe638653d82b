#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "WorldObjects/Pile/Pile.h"
#include "BaseLib/DataRefusedException.h"
#include "libs/support/VHFileException.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/WorkerRole.h"
#include "Units/Settler/SettlerSymbols.h"
#include "Units/Settler/tests/SettlerData.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "Pathing/Tiling.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldCore/GridGeometry.h"

namespace
{
const std::string EMPTY_TRIGGERS = "<t/>";

std::string OneBuilding(const std::string& body, const std::string& id = "BUILDING_SAWMILL")
{
    return "<b><people id=\"RACE_ROMAN\"><building id=\"" + id + "\">" + body + "</building></people></b>";
}

const SBuildingInfo& ReadOne(const std::string& body, int type = 3)
{
    BuildingInfoTable::Get().LoadFromText(OneBuilding(body), EMPTY_TRIGGERS);
    return BuildingInfoTable::Get().GetInfo(0, type);
}

class BuildingInfoTest : public testing::Test
{
protected:
    void SetUp() override { AddBuildingTestDefines(); }
    void TearDown() override { LoadBundledBuildingInfo(); }
};

constexpr int VEHICLE_HALL = 23;

// The workshops' data against a running world: the bundled records placed
// on open flat land, with the real footprints and the real tiling.
class WorkshopDataTest : public BuildingTestFixture
{
protected:
    // A vehicle starts on the hall's working position and must be able to
    // drive off it: the cell needs a clearance tile of the open land's
    // clearance sector (no blocked cell within two), and the hall must be
    // able to place its vehicles there, clear of its flag, its parked worker
    // and its own footprint.
    void ExpectAVehicleCanLeaveTheWorkingPosition(int people, const SBuildingInfo& r)
    {
        const int x = 24 + 36 * people;
        const int y = 104;
        const int id = GetBuildingMgr().AddBuilding(x, y, people + 1, VEHICLE_HALL, false);
        ASSERT_NE(id, 0);
        const CBuilding& hall = *GetBuilding(id);
        const uint32_t working = uint32_t(hall.GetWorkAreaPos());
        const int wx = MapPosX(working);
        const int wy = MapPosY(working);
        ASSERT_EQ(std::pair(wx - x, wy - y), std::pair(int(r.m_WorkingPos.m_cX), int(r.m_WorkingPos.m_cY)));
        EXPECT_NE(working, uint32_t(hall.GetFlagPos())) << "the carriers' flag";
        EXPECT_NE(working, uint32_t(hall.GetDoorPos())) << "the worker parks at the door";
        for (const TBitRows* rows : {&r.m_BlockPosLines, &r.m_BuildingPosLines, &r.m_RepealingPosLines})
            ForEachCell(r, *rows, [&](int dx, int dy) {
                EXPECT_NE(std::pair(dx, dy), std::pair(wx - x, wy - y)) << "a cell of the hall's footprint";
            });
        const int openLand = g_Tiling.GetClearanceSector(Cell(x, y - 14));
        ASSERT_NE(openLand, 0);
        EXPECT_EQ(g_Tiling.GetClearanceSector(Cell(wx, wy)), openLand)
            << "working position (" << wx - x << ", " << wy - y << ") without clearance";
        for (const int vehicle : {VEHICLE_WARMACHINE, VEHICLE_CART})
            EXPECT_TRUE(CVehicleMgr::GetInstance().CanPlaceVehicle(wx, wy, vehicle)) << "vehicle type " << vehicle;
    }
};
}  // namespace

TEST_F(BuildingInfoTest, HitPointsComeFromTheFileOrFromTheCosts)
{
    const struct
    {
        const char* body;
        int hitpoints;
    } cases[] = {
        {"<stone>5</stone><boards>4</boards>", 36},
        {"<stone>30</stone><boards>30</boards><gold>10</gold>", 250},
        {"<stone>30</stone><boards>30</boards><gold>2</gold>", 248},
        {"<Hitpoints>101</Hitpoints><stone>5</stone>", 50},
        {"<Hitpoints>1</Hitpoints><stone>5</stone>", 20},  // half is 0: the costs decide
        {"<Hitpoints>510</Hitpoints>", 255},
        {"<Hitpoints>512</Hitpoints>", 255},  // clamped, never wrapped to 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadOne(c.body).m_byHitpoints, c.hitpoints) << c.body;
}

TEST_F(BuildingInfoTest, DerivedSettlerCountsAndTopFlagsAreCaseSensitive)
{
    const SBuildingInfo& r = ReadOne(
        "<settlerNumber>3</settlerNumber><settler><top>True</top></settler><settler><top>true</top></settler>"
        "<settler><top>false</top></settler>");
    EXPECT_FALSE(r.m_aSettler[0].m_bTop);
    EXPECT_TRUE(r.m_aSettler[1].m_bTop);
    EXPECT_EQ(r.m_byLowerSettlers, 2);
    EXPECT_EQ(r.m_byTopSettlers, 1);
    EXPECT_EQ(r.m_byFirstTopSettler, 1);
    EXPECT_EQ(ReadOne("").m_byFirstTopSettler, SBuildingInfo::NO_TOP_SETTLER);
}

TEST_F(BuildingInfoTest, CountsAboveTheArraysAreClamped)
{
    const SBuildingInfo& r = ReadOne("<builderNumber>11</builderNumber><pileNumber>10</pileNumber>"
                                     "<settlerNumber>22</settlerNumber>");
    EXPECT_EQ(r.m_byBuilderNumber, 10);
    EXPECT_EQ(r.m_byPileNumber, 10);
    EXPECT_EQ(r.m_bySettlerNumber, 21);
}

TEST_F(BuildingInfoTest, SymbolsUnknownNamesAndDefaults)
{
    const SBuildingInfo& r = ReadOne(
        "<kind>HOUSE_KIND_MINE</kind><tool>GOOD_NOTHING</tool><searchType>SEARCH_COAL</searchType>"
        "<pileNumber>1</pileNumber><pile><good>GOOD_BOARD</good></pile>"
        "<patches><p><job>BUILDING_MILL_MILLWHEEL</job><type>TIMED</type><ticks>4</ticks><slot>2</slot>"
        "<sound><def>SOUND_WORK_MILLDRIVE</def></sound></p></patches>");
    EXPECT_EQ(r.m_byKind, 7);
    EXPECT_EQ(r.m_byTool, 255);
    EXPECT_EQ(r.m_bySearchType, 20);
    EXPECT_EQ(r.m_aPile[0].m_byGood, 7);
    EXPECT_EQ(r.m_aPatches[0].m_byType, 1);
    EXPECT_EQ(r.m_aPatches[0].m_bySlot, 2);
    EXPECT_EQ(r.m_aPatches[0].m_bySoundRandom, 100);  // missing random plays every time

    BuildingInfoTable::Get().LoadFromText(OneBuilding("<stone>3</stone>", "BUILDING_NOSUCH"), EMPTY_TRIGGERS);
    ASSERT_EQ(BuildingInfoTable::Get().GetUnknownNames().size(), 1u);
    EXPECT_EQ(BuildingInfoTable::Get().GetUnknownNames()[0], "BUILDING_NOSUCH");
    // An animation name is a symbol too, but not a building type.
    BuildingInfoTable::Get().LoadFromText(OneBuilding("<stone>3</stone>", "BUILDING_MILL_MILLWHEEL"), EMPTY_TRIGGERS);
    EXPECT_EQ(BuildingInfoTable::Get().GetUnknownNames().size(), 1u);
}

TEST_F(BuildingInfoTest, FootprintOffsetsBeyondTheWindowAreRefused)
{
    // Hot spot 15: bit n stands for dx = 16 - n; row r for dy = r - hotY.
    auto footprint = [](int hotY, int lines, int row, uint32_t bits) {
        std::string rows;
        for (int r = 0; r < lines; ++r)
            rows += "<value>" + std::to_string(int32_t(r == row ? bits : 0)) + "</value>";
        return "<iHotSpotX>15</iHotSpotX><iHotSpotY>" + std::to_string(hotY) + "</iHotSpotY><lines>" +
               std::to_string(lines) + "</lines><buildingPosLines>" + rows + "</buildingPosLines>";
    };
    EXPECT_TRUE(ReadOne(footprint(0, 1, 0, 1u << 2)).HasFootprint());    // dx 14
    EXPECT_FALSE(ReadOne(footprint(0, 1, 0, 1u << 1)).HasFootprint());   // dx 15
    EXPECT_TRUE(ReadOne(footprint(14, 15, 0, 1u << 16)).HasFootprint());  // dy -14
    EXPECT_FALSE(ReadOne(footprint(15, 16, 0, 1u << 16)).HasFootprint()); // dy -15
    EXPECT_EQ(ReadOne(footprint(0, 1, 0, 1u << 2)).m_byFootprintRadius, 14);
    EXPECT_EQ(ReadOne(footprint(0, 1, 0, 0x80000000u)).HasFootprint(), false);  // dx -15
}

TEST_F(BuildingInfoTest, WaterSetsAreReadOnlyForWaterSideTypes)
{
    // Hot spot 15: bit 16 is dx 0, bit 15 dx 1, bit 14 dx 2.
    const std::string body = "<iHotSpotX>15</iHotSpotX><lines>2</lines><waterPosLines><value>65536</value>"
                             "<value>32768</value></waterPosLines><waterBlockPosLines><value>16384</value>"
                             "<value>0</value></waterBlockPosLines>";
    BuildingInfoTable::Get().LoadFromText(OneBuilding(body, "BUILDING_PORTB"), EMPTY_TRIGGERS);
    const SBuildingInfo& port = BuildingInfoTable::Get().GetInfo(0, 53);
    EXPECT_EQ(port.m_byWaterSide, 1);
    EXPECT_EQ(port.m_WaterAndBlockPosLines, (TBitRows{65536 | 16384, 32768}));
    EXPECT_TRUE(ReadOne(body).m_WaterPosLines.empty());
}

TEST_F(BuildingInfoTest, ValuesTheRecordCannotHoldRefuseTheDataWithRecordAndField)
{
    const struct
    {
        const char* m_pBody;
        const char* m_pSaid;  // empty: read
    } cases[] = {
        {"<iHotSpotX>127</iHotSpotX><iHotSpotY>-128</iHotSpotY>", ""},
        {"<iHotSpotX>128</iHotSpotX>", "field iHotSpotX: 128 is outside -128 to 127"},
        {"<iHotSpotY>99999999</iHotSpotY>", "field iHotSpotY: 99999999 is outside -128 to 127"},
        {"<stone>255</stone><gold>0</gold>", ""},
        {"<boards>4294967295</boards>", "field boards: 4294967295 is outside 0 to 255"},
        {"<gold>-1</gold>", "field gold: -1 is outside 0 to 255"},
        {"<lines>33</lines>", "field lines: 33 is outside 0 to 32"},
        {"<lines>1</lines><digPosLines><value>4294967295</value></digPosLines>",
         "field digPosLines[0]/value: 4294967295 is outside -2147483648 to 2147483647"},
        {"<builderNumber>2</builderNumber><builderInfo/><builderInfo><dir>256</dir></builderInfo>",
         "field builderInfo[1]/dir: 256 is outside 0 to 255"},
        {"<flag><yOffset>-129</yOffset></flag>", "field flag/yOffset: -129 is outside -128 to 127"},
        {"<pileNumber>1</pileNumber><pile><xPixelOffset>2147483648</xPixelOffset></pile>",
         "field pile[0]/xPixelOffset: 2147483648 is outside -2147483648 to 2147483647"},
        {"<settlerNumber>1</settlerNumber><settler><direction>300</direction></settler>",
         "field settler[0]/direction: 300 is outside 0 to 255"},
        {"<patches><patch><ticks>256</ticks></patch></patches>", "field patches[0]/ticks: 256 is outside 0 to 255"},
        {"<kind>HOUSE_KIND_CASTLE</kind>", ""},
        {"<kind>777</kind>", "field kind: \"777\" is not a HOUSE_KIND_ name"},
        {"<kind>CARRIER_ROLE</kind>", "field kind: \"CARRIER_ROLE\" is not a HOUSE_KIND_ name"},
    };
    for (const auto& c : cases)
    {
        std::string said;
        try
        {
            ReadOne(c.m_pBody);
        }
        catch (CDataRefusedException& e)
        {
            said = e.GetText();
        }
        if (*c.m_pSaid == 0)
        {
            EXPECT_EQ(said, "") << c.m_pBody;
            continue;
        }
        EXPECT_EQ(said, std::string("GameData\\BuildingInfo.xml, building BUILDING_SAWMILL of RACE_ROMAN, ") + c.m_pSaid)
            << c.m_pBody;
    }
}

TEST_F(BuildingInfoTest, AParseErrorNamesTheFile)
{
    try
    {
        BuildingInfoTable::Get().LoadFromText("<b><people>", EMPTY_TRIGGERS);
        FAIL() << "no exception";
    }
    catch (CVHFileException& e)
    {
        EXPECT_EQ(e.Cause(), 3);
        EXPECT_STREQ(e.FileName(), "GameData\\BuildingInfo.xml");
    }
}

TEST_F(BuildingInfoTest, TriggersAreReadPerPeople)
{
    BuildingInfoTable::Get().LoadFromText(
        "<b/>", "<t><people id=\"RACE_MAYA\"><trigger id=\"TRIGGER_MILLER_WORK\"><patch><def>BUILDING_MILL_MILLWHEEL"
                "</def><slot>3</slot><sound><def>SOUND_WORK_MILLDRIVE</def></sound></patch></trigger>"
                "<trigger id=\"TRIGGER_NONE\"/><trigger id=\"TRIGGER_LOOKOUT\"><patch><slot>12</slot><def>"
                "BUILDING_MILL_MILLWHEEL</def></patch></trigger></people></t>");
    const SBuildingTrigger& t = BuildingInfoTable::Get().GetTrigger(2, 3);
    EXPECT_EQ(t.m_iPatchAnim, 80);
    EXPECT_EQ(t.m_byPatchSlot, 3);
    EXPECT_EQ(t.m_byPatchSoundChance, 100);
    EXPECT_EQ(BuildingInfoTable::Get().GetTrigger(0, 3).m_iPatchAnim, 0);
    // A slot outside 0..9 is ignored rather than indexed.
    EXPECT_EQ(BuildingInfoTable::Get().GetTrigger(2, 16).m_iPatchAnim, 0);
    EXPECT_EQ(BuildingInfoTable::Get().GetUnknownNames().size(), 1u);
}

// The bundled files, through the real readers.
TEST_F(BuildingInfoTest, BundledDataIsCompleteForEveryPeople)
{
    LoadBundledBuildingInfo();
    const BuildingInfoTable& table = BuildingInfoTable::Get();
    EXPECT_TRUE(table.GetUnknownNames().empty());
    static constexpr int PILE_KINDS[] = {2, 3, 4, 6, 7, 8, 11, 12, 13, 16, 17};
    int records = 0;
    for (int people = 0; people < 4; ++people)
    {
        for (int type = 1; type <= BuildingType::LAST; ++type)
        {
            const SBuildingInfo& r = table.GetInfo(people, type);
            if (!r.HasFootprint())
                continue;
            ++records;
            SCOPED_TRACE("people " + std::to_string(people) + " type " + std::to_string(type));
            EXPECT_GE(r.m_byKind, 1);
            EXPECT_LE(r.m_byKind, 20);
            EXPECT_GT(r.m_byHitpoints, 0);
            const bool needsPiles =
                std::find(std::begin(PILE_KINDS), std::end(PILE_KINDS), r.m_byKind) != std::end(PILE_KINDS);
            EXPECT_TRUE(type == BuildingType::MUSHROOMFARM || r.m_byBuilderNumber > 0);
            EXPECT_TRUE(!needsPiles || r.m_byPileNumber > 0);
            for (int i = 0; i < r.m_byPileNumber; ++i)
            {
                EXPECT_NE(r.m_aPile[size_t(i)].m_byGood, 255);
                EXPECT_LE(r.m_aPile[size_t(i)].m_byType, PileKind::TRADE);
            }
            EXPECT_EQ(r.m_byWaterSide != 0, IsWaterSideType(type));
            EXPECT_TRUE(!IsWaterSideType(type) || !r.m_WaterPosLines.empty());
        }
        EXPECT_TRUE(table.GetInfo(people, BuildingType::NONE).m_BuildingPosLines.empty());
    }
    EXPECT_GT(records, 150);
    // A pile place's type is the pile kind it is made with: the goods a
    // building makes lie on production piles, the ones it takes on delivery
    // piles; the economy finds the smiths' products by that kind.
    const auto kindOf = [&](int people, int type, int good) {
        const SBuildingInfo& r = table.GetInfo(people, type);
        for (int i = 0; i < r.m_byPileNumber; ++i)
            if (r.m_aPile[size_t(i)].m_byGood == good)
                return int(r.m_aPile[size_t(i)].m_byType);
        return -1;
    };
    constexpr int AXE = 4, BOARD = 7, BOW = 8, COAL = 10, IRONBAR = 20, LOG = 22, SWORD = 34;
    for (int people = 0; people < 2; ++people)
    {
        SCOPED_TRACE("people " + std::to_string(people));
        EXPECT_EQ(kindOf(people, 1, LOG), PileKind::PRODUCTION);  // woodcutter
        EXPECT_EQ(kindOf(people, 3, LOG), PileKind::DELIVER);     // sawmill
        EXPECT_EQ(kindOf(people, 3, BOARD), PileKind::PRODUCTION);
        EXPECT_EQ(kindOf(people, 21, IRONBAR), PileKind::DELIVER);  // toolsmith
        EXPECT_EQ(kindOf(people, 21, COAL), PileKind::DELIVER);
        EXPECT_EQ(kindOf(people, 21, AXE), PileKind::PRODUCTION);
        EXPECT_EQ(kindOf(people, 22, SWORD), PileKind::PRODUCTION);  // weaponsmith
        EXPECT_EQ(kindOf(people, 24, SWORD), PileKind::DELIVER);     // barracks
        EXPECT_EQ(kindOf(people, 24, BOW), PileKind::DELIVER);
    }
    for (int type : {1, 3, 14, 21, 31, 32, 46, 48})
        EXPECT_TRUE(table.GetInfo(0, type).HasFootprint()) << type;
    for (int type : {49, 50, 51})
        EXPECT_TRUE(table.GetInfo(3, type).HasFootprint()) << type;
    EXPECT_GT(table.GetTrigger(0, 3).m_iPatchAnim, 0);
}

// The storage and the trading roles make every pile of their places a
// trade pile (the trading role also for the ports' water-side variants):
// a place of another kind would give them a pile whose role answers
// neither the storage's states nor the trade's.
TEST_F(BuildingInfoTest, StorageAndTradingPlacesAreTradePiles)
{
    LoadBundledBuildingInfo();
    const BuildingInfoTable& table = BuildingInfoTable::Get();
    int places = 0;
    for (int people = 0; people < People::COUNT; ++people)
    {
        for (int type = 1; type <= BuildingType::LAST; ++type)
        {
            const SBuildingInfo& r = table.GetInfo(people, type);
            if (r.m_byKind != HouseKind::STORAGE && r.m_byKind != HouseKind::TRADE)
                continue;
            for (int i = 0; i < r.m_byPileNumber; ++i, ++places)
                EXPECT_EQ(r.m_aPile[size_t(i)].m_byType, PileKind::TRADE)
                    << "people " << people << " type " << type << " place " << i;
        }
    }
    // Every people but the Dark Tribe has a port with its eight variants, a
    // marketplace and a storage area.
    for (int people = 0; people < People::DARK; ++people)
    {
        for (int type : {32, 33, 34, 52, 57, 78, 79})
        {
            const int kind = table.GetInfo(people, type).m_byKind;
            EXPECT_TRUE(kind == HouseKind::STORAGE || kind == HouseKind::TRADE) << people << " " << type;
        }
    }
    EXPECT_GT(places, 100);
}

TEST_F(BuildingInfoTest, RadiiStayWithinTheSpiralTable)
{
    const int cases[][2] = {{-3, 0}, {0, 0}, {81, 81}, {82, 81}, {100000, 81}};
    for (const auto& c : cases)
    {
        const SBuildingInfo& r = ReadOne("<workingAreaRadius>" + std::to_string(c[0]) + "</workingAreaRadius>");
        EXPECT_EQ(r.m_iWorkingAreaRadius, c[1]) << c[0];
    }
}

// What the roles of the worker-building cycle read of their records: a
// production delay their counter byte can pass, no more piles than their
// dialog record shows (5 inputs, 10 outputs; the weapon smith's side bar
// 4 weapons), and animation lists that name job lists of the people.
TEST_F(BuildingInfoTest, WorkingBuildingsFitTheirRecordsAndNameJobListsOfTheirPeople)
{
    LoadBundledBuildingInfo();
    const std::unique_ptr<CJobInfoMgr> jobs = LoadBundledJobData();
    const BuildingInfoTable& table = BuildingInfoTable::Get();
    constexpr int WORKUP = 2, RANCH = 3, PRODUCTION = 4, MINE = 7;
    int checked = 0;
    for (int people = 0; people < 4; ++people)
    {
        for (int type = 1; type <= BuildingType::LAST; ++type)
        {
            const SBuildingInfo& r = table.GetInfo(people, type);
            SCOPED_TRACE("people " + std::to_string(people) + " type " + std::to_string(type));
            EXPECT_LE(int(r.m_byProductionDelay), 254);
            if (!r.HasFootprint() ||
                (r.m_byKind != WORKUP && r.m_byKind != RANCH && r.m_byKind != PRODUCTION && r.m_byKind != MINE))
                continue;
            ++checked;
            int inputs = 0, outputs = 0;
            for (int i = 0; i < r.m_byPileNumber; ++i)
                (r.m_aPile[size_t(i)].m_byType == PileKind::DELIVER ? inputs : outputs) += 1;
            EXPECT_LE(inputs, 5);
            EXPECT_LE(outputs, r.m_byKind == PRODUCTION ? 10 : 1);
            EXPECT_TRUE(type != BuildingType::WEAPONSMITH || outputs <= 4);
            ASSERT_FALSE(r.m_AnimLists.empty());
            // Each list ends with the worker's check-in, which wakes the building.
            for (const uint8_t list : r.m_AnimLists)
            {
                const CJobList* parts = jobs->GetJobList(people, list);
                ASSERT_NE(parts, nullptr) << "job list " << int(list);
                ASSERT_FALSE(parts->empty());
                EXPECT_EQ(parts->back().m_byTask, TaskCode::CHECKIN) << "job list " << int(list);
            }
        }
    }
    EXPECT_EQ(checked, 17 + 18 + 19);
}

// What the working buildings' roles read from the bundled data and the
// settler values: the beds of every residence (0..254, the residence's
// byte counter holds one past them) and who moves in; every worker that
// sows or plants a plant kind that gives plant types, and a search for
// what it gathers, sows or plants; the water carrier's hut gathers.
TEST_F(BuildingInfoTest, WorkingBuildingsFindWhatTheirRolesRead)
{
    LoadBundledBuildingInfo();
    const std::unique_ptr<CJobInfoMgr> jobs = LoadBundledJobData();
    // The plant types are drawn with the game's generator.
    CGameInfoRecord clock;
    CGameInfoRecord* const previous = g_pGameInfoRecord;
    g_pGameInfoRecord = &clock;
    const BuildingInfoTable& table = BuildingInfoTable::Get();
    constexpr int RESIDENCES[] = {40, 41, 42};
    constexpr int GRASS = 16;
    constexpr int WATERWORK_HUT = 5;
    int planters = 0;
    for (int people = 0; people < People::COUNT; ++people)
    {
        for (int type = 1; type <= BuildingType::LAST; ++type)
        {
            const SBuildingInfo& r = table.GetInfo(people, type);
            SCOPED_TRACE("people " + std::to_string(people) + " type " + std::to_string(type));
            EXPECT_GE(r.m_iDummyValue, 0);
            EXPECT_LE(r.m_iDummyValue, 254);
            const bool residence = std::find(std::begin(RESIDENCES), std::end(RESIDENCES), type) != std::end(RESIDENCES);
            if (residence && r.HasFootprint())
            {
                EXPECT_GT(r.m_iDummyValue, 0);
                EXPECT_NE(r.m_byInhabitant, 0);
            }
            const bool planting = r.m_byKind == 8 || (r.m_byKind == 1 && type == 2);
            if (planting)
            {
                ++planters;
                const int kind = GetSettlerTypeInfo(people, r.m_byInhabitant).m_byOther;
                EXPECT_NE(GetRandomPlantType(kind, people, GRASS), 0) << "plant kind " << kind;
                EXPECT_NE(GetSettlerSearchEntry(people, r.m_byInhabitant, 2), nullptr) << "no spot to plant";
            }
            // The worker's lists for what it is sent out for: entry 1 to
            // gather or harvest, entry 2 to sow or plant.
            const std::vector<uint8_t>& lists = GetSettlerTypeInfo(people, r.m_byInhabitant).m_AnimLists;
            const size_t sent = planting ? 3 : r.m_byKind == 6 && type != 7 ? 2 : 0;  // the hunter has its own role
            for (size_t i = 1; i < sent; ++i)
            {
                ASSERT_LT(i, lists.size()) << "worker " << int(r.m_byInhabitant);
                if (i == 1 && r.m_byKind == 1)
                    continue;  // the forester gathers nothing
                EXPECT_NE(jobs->GetJobList(people, lists[i]), nullptr) << "worker " << int(r.m_byInhabitant) << " list " << i;
            }
            if (r.m_byKind == 6 || r.m_byKind == 8)
            {
                EXPECT_NE(GetSettlerSearchEntry(people, r.m_byInhabitant, 0), nullptr) << "nothing to look for";
            }
        }
        if (table.GetInfo(people, WATERWORK_HUT).HasFootprint())
        {
            EXPECT_EQ(table.GetInfo(people, WATERWORK_HUT).m_byKind, 6) << people;
        }
    }
    EXPECT_GT(planters, 6);
    g_pGameInfoRecord = previous;
    g_pJobInfoMgr = nullptr;
}

// The vehicle hall's and every shipyard's worker, for every people: one
// list per material pile, in pile order, that walks to that pile, takes
// its good, walks to the building's own working position (it differs
// between the shipyards), works the good in and comes back to check in,
// which wakes the workshop for the next good. A water-side yard's working
// position is the water cell it keeps free; the hall's is open land from
// which the finished vehicle drives away.
TEST_F(WorkshopDataTest, WorkshopWorkersCarryEachMaterialToTheirWorkingPosition)
{
    const std::unique_ptr<CJobInfoMgr> jobs = LoadBundledJobData();
    const BuildingInfoTable& table = BuildingInfoTable::Get();
    constexpr int GOOD_BOARD = 7, GOOD_IRONBAR = 20;
    for (int people = 0; people < 3; ++people)
    {
        for (const int type : {23, 31, 58, 59, 60, 61, 62, 63, 76, 77})
        {
            const SBuildingInfo& r = table.GetInfo(people, type);
            SCOPED_TRACE("people " + std::to_string(people) + " type " + std::to_string(type));
            ASSERT_EQ(int(r.m_byKind), HouseKind::WORKSHOP);
            ASSERT_GE(int(r.m_byPileNumber), 2);
            ASSERT_EQ(r.m_AnimLists.size(), 2u) << "a list for the boards and one for the iron bars";
            if (r.m_byWaterSide)
            {
                // The ship stands on the water cell the yard keeps free, not
                // on the water it marks as its own, where no ship may stand.
                const std::pair working(int(r.m_WorkingPos.m_cX), int(r.m_WorkingPos.m_cY));
                bool free = false, marked = false;
                ForEachCell(r, r.m_WaterFreePosLines, [&](int dx, int dy) { free |= std::pair(dx, dy) == working; });
                ForEachCell(r, r.m_WaterAndBlockPosLines, [&](int dx, int dy) { marked |= std::pair(dx, dy) == working; });
                EXPECT_TRUE(free && !marked) << "working position " << working.first << ", " << working.second;
            }
            if (type == VEHICLE_HALL)
                ExpectAVehicleCanLeaveTheWorkingPosition(people, r);
            for (size_t i = 0; i < r.m_AnimLists.size(); ++i)
            {
                const SPilePlace& pile = r.m_aPile[i];
                EXPECT_EQ(int(pile.m_byGood), i == 0 ? GOOD_BOARD : GOOD_IRONBAR);
                const CJobList* parts = jobs->GetJobList(people, r.m_AnimLists[i]);
                ASSERT_NE(parts, nullptr) << "job list " << int(r.m_AnimLists[i]);
                ASSERT_EQ(parts->size(), 6u) << "job list " << int(r.m_AnimLists[i]);
                const auto& p = *parts;
                EXPECT_EQ(p[0].m_byTask, TaskCode::GO_VIRTUAL);
                EXPECT_EQ(std::pair(int(p[0].m_sX), int(p[0].m_sY)), std::pair(int(pile.m_cX), int(pile.m_cY)));
                EXPECT_EQ(p[1].m_byTask, TaskCode::GET_GOOD_VIRTUAL);
                EXPECT_EQ(int(p[1].m_byEntity), int(pile.m_byGood));
                EXPECT_EQ(p[2].m_byTask, TaskCode::GO_VIRTUAL);
                EXPECT_EQ(std::pair(int(p[2].m_sX), int(p[2].m_sY)),
                          std::pair(int(r.m_WorkingPos.m_cX), int(r.m_WorkingPos.m_cY)));
                EXPECT_EQ(p[3].m_byTask, TaskCode::PRODUCE_VIRTUAL);
                EXPECT_EQ(int(p[3].m_byEntity), int(pile.m_byGood));
                EXPECT_EQ(p[4].m_byTask, TaskCode::GO_VIRTUAL);
                EXPECT_EQ(std::pair(int(p[4].m_sX), int(p[4].m_sY)), std::pair(0, 0));
                EXPECT_EQ(p[5].m_byTask, TaskCode::CHECKIN);
            }
        }
    }
}

// Settlers walk in and out by the door: a door whose six neighbours are
// all blocked by its own building can never be reached, and its worker
// gives up on the walk. Water-side doors face the water.
namespace
{
using CellSet = std::vector<std::pair<int, int>>;

// Each land building of every people with a footprint, under its trace.
template <class TCheck> void ForEachLandBuilding(TCheck check)
{
    const BuildingInfoTable& table = BuildingInfoTable::Get();
    for (int people = 0; people < 4; ++people)
        for (int type = 1; type <= BuildingType::LAST; ++type)
        {
            const SBuildingInfo& r = table.GetInfo(people, type);
            if (!r.HasFootprint() || IsWaterSideType(type))
                continue;
            SCOPED_TRACE("people " + std::to_string(people) + " type " + std::to_string(type));
            check(r);
        }
}
}  // namespace

TEST_F(BuildingInfoTest, EveryDoorOpensOntoAFreeNeighbour)
{
    LoadBundledBuildingInfo();
    ForEachLandBuilding([](const SBuildingInfo& r) {
        std::vector<std::pair<int, int>> blocked;
        ForEachCell(r, r.m_BlockPosLines, [&](int dx, int dy) { blocked.emplace_back(dx, dy); });
        const auto isBlocked = [&](int dx, int dy) {
            return std::find(blocked.begin(), blocked.end(), std::make_pair(dx, dy)) != blocked.end();
        };
        const int doorX = r.m_Door.m_cX;
        const int doorY = r.m_Door.m_cY;
        bool open = false;
        for (int d = 0; d < DIRECTION_COUNT; ++d)
            open = open || !isBlocked(doorX + g_acDirDx[d], doorY + g_acDirDy[d]);
        EXPECT_TRUE(open) << "door (" << doorX << ", " << doorY << ") enclosed";
    });
}

namespace
{

CellSet CellsOf(const SBuildingInfo& r, const TBitRows& rows)
{
    CellSet cells;
    ForEachCell(r, rows, [&](int dx, int dy) { cells.emplace_back(dx, dy); });
    std::sort(cells.begin(), cells.end());
    return cells;
}

bool Holds(const CellSet& cells, int dx, int dy)
{
    return std::binary_search(cells.begin(), cells.end(), std::make_pair(dx, dy));
}
}  // namespace

// Green land takes a Dark Tribe building when the walk around its blocked
// cells comes round on building cells only: every neighbour of a blocked
// cell is blocked too or a free cell of the building, so the building's
// own cells close a ring around it.
TEST_F(BuildingInfoTest, DarkTribeBuildingsRingTheirBlockedCellsWithFreeCellsOfTheirOwn)
{
    LoadBundledBuildingInfo();
    for (int type : {BuildingType::MUSHROOMFARM, BuildingType::DARKTEMPLE, BuildingType::FORTRESS})
    {
        SCOPED_TRACE("type " + std::to_string(type));
        const SBuildingInfo& r = BuildingInfoTable::Get().GetInfo(People::DARK, type);
        const CellSet building = CellsOf(r, r.m_BuildingPosLines);
        const CellSet blocked = CellsOf(r, r.m_BlockPosLines);
        ASSERT_FALSE(blocked.empty());
        int ring = 0;
        for (const auto& [bx, by] : blocked)
        {
            EXPECT_TRUE(Holds(building, bx, by)) << "blocked (" << bx << ", " << by << ") outside the building";
            for (int d = 0; d < DIRECTION_COUNT; ++d)
            {
                const int nx = bx + g_acDirDx[d];
                const int ny = by + g_acDirDy[d];
                if (Holds(blocked, nx, ny))
                    continue;
                EXPECT_TRUE(Holds(building, nx, ny)) << "(" << nx << ", " << ny << ") next to a blocked cell";
                ++ring;
            }
        }
        EXPECT_GT(ring, 0);
        EXPECT_EQ(CellsOf(r, r.m_DigPosLines), building) << "the land levelled is the building's";
        EXPECT_FALSE(Holds(building, r.m_Flag.m_cX, r.m_Flag.m_cY)) << "the flag stands outside";
    }
}

// The cells kept free are the ones just around a building's own cells,
// all of them but the flag's, for every people.
TEST_F(BuildingInfoTest, KeptFreeCellsSurroundTheBuildingButItsFlag)
{
    LoadBundledBuildingInfo();
    ForEachLandBuilding([](const SBuildingInfo& r) {
        const CellSet building = CellsOf(r, r.m_BuildingPosLines);
        CellSet around;
        for (const auto& [bx, by] : building)
            for (int d = 0; d < DIRECTION_COUNT; ++d)
            {
                const int nx = bx + g_acDirDx[d];
                const int ny = by + g_acDirDy[d];
                if (!Holds(building, nx, ny) && !(nx == r.m_Flag.m_cX && ny == r.m_Flag.m_cY))
                    around.emplace_back(nx, ny);
            }
        std::sort(around.begin(), around.end());
        around.erase(std::unique(around.begin(), around.end()), around.end());
        EXPECT_EQ(CellsOf(r, r.m_RepealingPosLines), around);
    });
}
