// The vehicle table: the built-in rows, the file over them, and what the
// reader refuses or corrects.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "BaseLib/ConfigManager.h"
#include "Units/Building/BuildingSymbols.h"
#include "Units/Vehicle/VehicleInfoMgr.h"
#include "libs/support/VHFileException.h"

namespace
{
// Binary mode keeps the file's bytes as they are. A file that can't be opened yields an empty
// string rather than an error, so the caller has to check for that before using the text.
std::string ReadSourceFile(const std::string& relative)
{
    std::ifstream in(std::string(KS_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The table is a singleton shared by all tests, so each test starts from a forced refill and ends
// with one. Changes made through Read or GetVehicleInfoForWrite therefore don't reach the next
// test.
class VehicleInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The ids in the XML are symbol names such as RACE_ROMAN, so the symbols are registered
        // before any test reads a text.
        RegisterGameDataSymbols();
        Manager().Init(true, true);
    }
    void TearDown() override { Manager().Init(true, true); }

    static CVehicleInfoMgr& Manager() { return CVehicleInfoMgr::GetInstance(); }
    // Reads straight from memory over the table as it stands. Nothing is reset first, so several
    // calls in one test add up.
    static void Read(const std::string& text)
    {
        Manager().ReadFileText(text.data(), text.size(), *CConfigManager::GetInstance());
    }
    // Builds the smallest document the reader takes: a root, one people, one vehicle. The keys go
    // in as raw XML, so one string can hold several elements, or an empty one.
    static std::string OneVehicle(const char* people, const char* vehicle, const std::string& keys)
    {
        return std::string("<v><p id=\"") + people + "\"><x id=\"" + vehicle + "\">" + keys + "</x></p></v>";
    }
};

TEST_F(VehicleInfoTest, BuiltInRowsAreThePeoplesOwn)
{
    // The rows below fill these members by position and all are ints, so a swapped column still
    // compiles. Keep the order here and in the rows the same.
    struct SCase
    {
        int iPeople;
        int iType;
        int iHitpoints, iArmor, iDamage, iProjectile, iImpact, iFireDelay, iReadyToFire, iAmmoGood, iMaxAmmo;
        int iKind, iCategoryFlags, iWalker, iReadyFlags, iWalkSteps;
    };
    // People 0 is Roman and 1 is Viking. The Viking war machine and war ship do damage but have 0
    // for both ammunition columns. ReadyFlags is a sum of bits: 270336 is 262144 + 8192.
    const SCase cases[] = {
        {0, VEHICLE_WARMACHINE, 125, 2, 50, 2, 85, 5, 28, 2, 40, 4, 8, 3, 270336, 8},
        {1, VEHICLE_WARMACHINE, 125, 2, 50, 6, 0, 9, 28, 0, 0, 4, 8, 3, 270336, 8},
        {2, VEHICLE_WARMACHINE, 125, 2, 50, 4, 85, 13, 28, 17, 40, 4, 8, 3, 270336, 8},
        {0, VEHICLE_WARSHIP, 250, 2, 50, 2, 85, 2, 10, 2, 40, 2, 10, 4, 8192, 6},
        {1, VEHICLE_WARSHIP, 250, 2, 50, 3, 85, 2, 10, 0, 0, 2, 10, 4, 8192, 6},
        {2, VEHICLE_WARSHIP, 250, 2, 50, 4, 85, 2, 10, 17, 40, 2, 10, 4, 8192, 6},
        {1, VEHICLE_FERRY, 75, 2, 0, 0, 0, 0, 0, 0, 0, 2, 11, 4, 8192, 6},
        {2, VEHICLE_TRANSPORTSHIP, 75, 2, 0, 0, 0, 0, 0, 0, 0, 2, 11, 4, 16384, 8},
        {0, VEHICLE_CART, 75, 2, 0, 0, 0, 0, 0, 0, 0, 4, 9, 3, 16384, 8},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "people " << c.iPeople << ", type " << c.iType);
        const SVehicleInfo& row = GetVehicleInfo(c.iPeople, c.iType);
        // Boards and Ironbars are the same for every vehicle listed, so they are checked here and
        // have no column.
        EXPECT_EQ(row.Boards, 5);
        EXPECT_EQ(row.Ironbars, 1);
        EXPECT_EQ(row.VehicleType, c.iType);
        EXPECT_EQ(row.Hitpoints, c.iHitpoints);
        EXPECT_EQ(row.Armor, c.iArmor);
        EXPECT_EQ(row.Damage, c.iDamage);
        EXPECT_EQ(row.ProjectileKind, c.iProjectile);
        EXPECT_EQ(row.ImpactEffect, c.iImpact);
        EXPECT_EQ(row.FireDelay, c.iFireDelay);
        EXPECT_EQ(row.ReadyToFireDelay, c.iReadyToFire);
        EXPECT_EQ(row.AmmoGood, c.iAmmoGood);
        EXPECT_EQ(row.MaxAmmo, c.iMaxAmmo);
        EXPECT_EQ(row.EntityKind, c.iKind);
        EXPECT_EQ(row.CategoryFlags, c.iCategoryFlags);
        EXPECT_EQ(row.WalkerType, c.iWalker);
        EXPECT_EQ(row.ReadyFlags, c.iReadyFlags);
        EXPECT_EQ(row.WalkSteps, c.iWalkSteps);
        EXPECT_EQ(row.Defined, 1);
    }
    // The graphics entries of the catapult and the cart.
    EXPECT_EQ(GetVehicleInfo(0, VEHICLE_WARMACHINE).ImpactEffectParam, 92);
    EXPECT_EQ(GetVehicleInfo(2, VEHICLE_CART).FirstTurnSprite, 39);
    EXPECT_EQ(GetVehicleInfo(1, VEHICLE_TRANSPORTSHIP).MoveAnimation, 26);
}

TEST_F(VehicleInfoTest, RowsWithoutBuiltInValuesAreZero)
{
    // The whole row is compared with a value-initialized one, so a value in any field shows, not
    // just in those the other tests name.
    const SVehicleInfo zero{};
    for (int type = 0; type < VEHICLE_TYPE_COUNT; ++type)
        EXPECT_EQ(std::memcmp(&GetVehicleInfo(3, type), &zero, sizeof zero), 0) << "Dark Tribe type " << type;
    for (int people = 0; people < CVehicleInfoMgr::PEOPLE_COUNT; ++people)
        EXPECT_EQ(GetVehicleInfo(people, VEHICLE_NO_VEHICLE).Defined, 0);
    // Outside the table the "no vehicle" row answers, nothing to write.
    EXPECT_EQ(GetVehicleInfo(4, VEHICLE_CART).Hitpoints, 0);
    // VEHICLE_TYPE_COUNT is one past the last type, the first index that must fall back.
    EXPECT_EQ(GetVehicleInfo(0, VEHICLE_TYPE_COUNT).Hitpoints, 0);
    EXPECT_EQ(GetVehicleInfo(-1, VEHICLE_CART).Hitpoints, 0);
    // Reading returns a reference and so needs some row to answer with; writing returns null
    // instead, so callers must check the pointer before they store through it.
    EXPECT_EQ(GetVehicleInfoForWrite(0, -1), nullptr);
}

TEST_F(VehicleInfoTest, FileValuesOverTheBuiltInOnesWithTheirRanges)
{
    struct SCase
    {
        const char* pszKeys;
        // A pointer to member lets one table of cases check a different field in each row.
        int32_t SVehicleInfo::*pField;
        int iExpected;
        // True where the reader had to correct the value, which adds one entry to the trace log.
        // Halving hitpoints is no correction.
        bool bTraced;
    };
    // Hitpoints are halved with integer division, then held to 1..255: 301 gives 150; 1 gives 0,
    // raised to 1 and traced; 510 gives exactly 255; 512 gives 256, cut to 255 and traced. An
    // empty element keeps the built-in 75. MaxAmmo isn't halved and is held to 0..255, and
    // WalkSteps is at least 1.
    const SCase cases[] = {
        {"<Hitpoints>301</Hitpoints>", &SVehicleInfo::Hitpoints, 150, false},
        {"<Hitpoints>2</Hitpoints>", &SVehicleInfo::Hitpoints, 1, false},
        {"<Hitpoints>1</Hitpoints>", &SVehicleInfo::Hitpoints, 1, true},
        {"<Hitpoints>510</Hitpoints>", &SVehicleInfo::Hitpoints, 255, false},
        {"<Hitpoints>512</Hitpoints>", &SVehicleInfo::Hitpoints, 255, true},
        {"<Hitpoints></Hitpoints>", &SVehicleInfo::Hitpoints, 75, false},
        {"<MaxAmmo>255</MaxAmmo>", &SVehicleInfo::MaxAmmo, 255, false},
        {"<MaxAmmo>256</MaxAmmo>", &SVehicleInfo::MaxAmmo, 255, true},
        {"<MaxAmmo>-1</MaxAmmo>", &SVehicleInfo::MaxAmmo, 0, true},
        {"<WalkSteps>0</WalkSteps>", &SVehicleInfo::WalkSteps, 1, true},
        {"<WalkSteps>3</WalkSteps>", &SVehicleInfo::WalkSteps, 3, false},
        {"<Boards>12</Boards><Ironbars>3</Ironbars>", &SVehicleInfo::Ironbars, 3, false},
        {"<Armor>7</Armor>", &SVehicleInfo::Armor, 7, false},
        {"<Damage>9</Damage>", &SVehicleInfo::Damage, 9, false},
        {"<ReadyToFireDelay>4</ReadyToFireDelay>", &SVehicleInfo::ReadyToFireDelay, 4, false},
        // Only the first element of a key counts.
        {"<Armor>5</Armor><Armor>6</Armor>", &SVehicleInfo::Armor, 5, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pszKeys);
        // Without this refill a case would see its predecessor's value: the empty element follows
        // the 512 case and would find 255 instead of 75.
        Manager().Init(true, true);
        // The log's count runs on across cases and tests, so only the difference from here is
        // meaningful.
        const int traced = CVehicleInfoMgr::GetTraceLog().m_iCount;
        Read(OneVehicle("RACE_VIKING", "VEHICLE_FERRY", c.pszKeys));
        EXPECT_EQ(GetVehicleInfo(1, VEHICLE_FERRY).*c.pField, c.iExpected);
        EXPECT_EQ(CVehicleInfoMgr::GetTraceLog().m_iCount - traced, c.bTraced ? 1 : 0);
        // The other peoples' ferries keep theirs.
        EXPECT_EQ(GetVehicleInfo(0, VEHICLE_FERRY).Hitpoints, 75);
    }
}

TEST_F(VehicleInfoTest, UnknownPeoplesAndVehiclesAreSkipped)
{
    // All four refused reads below are counted against this one starting value.
    const int traced = CVehicleInfoMgr::GetTraceLog().m_iCount;
    // An unknown people would read as Roman; a graphics entry's name (the
    // war ship's first turn entry shares 2 with the ferry) is no name of the
    // configuration's vehicle family.
    Read(OneVehicle("RACE_ELVES", "VEHICLE_CART", "<Hitpoints>20</Hitpoints>"));
    Read(OneVehicle("RACE_ROMAN", "VEHICLE_WARSHIP_TURNA", "<Hitpoints>20</Hitpoints>"));
    // The "no vehicle" name is refused too, although the table has a row for it.
    Read(OneVehicle("RACE_ROMAN", "VEHICLE_NO_VEHICLE", "<Hitpoints>20</Hitpoints>"));
    // The name must be the full symbol; without its prefix it isn't found.
    Read(OneVehicle("RACE_ROMAN", "CART", "<Hitpoints>20</Hitpoints>"));
    EXPECT_EQ(CVehicleInfoMgr::GetTraceLog().m_iCount - traced, 4);
    // Had one of the refused texts been applied, this would be 10, half of the 20 it gives.
    EXPECT_EQ(GetVehicleInfo(0, VEHICLE_CART).Hitpoints, 75);
    EXPECT_EQ(GetVehicleInfo(0, VEHICLE_FERRY).Hitpoints, 75);
    EXPECT_EQ(GetVehicleInfo(0, VEHICLE_NO_VEHICLE).Hitpoints, 0);

    // Element names play no part; the Dark Tribe gets what the file gives
    // and nothing else.
    Read(OneVehicle("RACE_ROMAN", "VEHICLE_CART", "<Hitpoints>40</Hitpoints>"));
    Read(OneVehicle("RACE_DARK", "VEHICLE_WARMACHINE", "<Damage>30</Damage>"));
    // 40 in the file, halved.
    EXPECT_EQ(GetVehicleInfo(0, VEHICLE_CART).Hitpoints, 20);
    EXPECT_EQ(GetVehicleInfo(3, VEHICLE_WARMACHINE).Damage, 30);
    EXPECT_EQ(GetVehicleInfo(3, VEHICLE_WARMACHINE).Hitpoints, 0);
    // Reading a value doesn't mark the row as defined, so Defined stays 0 even though Damage is
    // now set.
    EXPECT_EQ(GetVehicleInfo(3, VEHICLE_WARMACHINE).Defined, 0);
}

TEST_F(VehicleInfoTest, InitFillsOnceUnlessForced)
{
    // 9 differs from the built-in 75, so it shows whether Init refilled the row. SetUp has already
    // filled the table, which is why the unforced call leaves it alone.
    GetVehicleInfoForWrite(0, VEHICLE_CART)->Hitpoints = 9;
    Manager().Init(false, true);
    EXPECT_EQ(GetVehicleInfo(0, VEHICLE_CART).Hitpoints, 9);
    Manager().Init(true, true);
    EXPECT_EQ(GetVehicleInfo(0, VEHICLE_CART).Hitpoints, 75);
    EXPECT_TRUE(Manager().IsFilled());
}

TEST_F(VehicleInfoTest, MalformedFileNamesTheFile)
{
    try
    {
        // The vehicle element is still open when its people element ends.
        Read("<v><p id=\"RACE_ROMAN\"><x id=\"VEHICLE_CART\"></p></v>");
        // FAIL leaves the test at once, so the checks after the catch run only if the exception
        // came.
        FAIL() << "malformed XML was read";
    }
    catch (const CVHFileException& error)
    {
        EXPECT_EQ(error.Cause(), CVHFileException::CAUSE_READ_ERROR);
        // Read passes no file name, so the reader itself puts this one into the error.
        EXPECT_STREQ(error.FileName(), "GameData\\VehicleInfo.xml");
    }
    // The failed read left the cart's row as it was.
    EXPECT_EQ(GetVehicleInfo(0, VEHICLE_CART).Hitpoints, 75);
}

// The shipped file gives every key of every vehicle of the three peoples
// that build them, with the game's own values, so a game without it plays
// the same.
TEST_F(VehicleInfoTest, BundledFileIsCompleteAndAgreesWithTheBuiltInRows)
{
    const std::string text = ReadSourceFile("data/GameData/VehicleInfo.xml");
    // Also catches a file that wasn't found, which ReadSourceFile returns as empty text.
    ASSERT_FALSE(text.empty());
    // Copies, not references, since the live rows are overwritten before the file is read.
    SVehicleInfo builtIn[3][VEHICLE_TYPE_COUNT];
    for (int people = 0; people < 3; ++people)
        for (int type = 0; type < VEHICLE_TYPE_COUNT; ++type)
            builtIn[people][type] = GetVehicleInfo(people, type);
    // A table of other values first, so that a key the file lacks shows.
    for (int people = 0; people < 3; ++people)
        for (int type = VEHICLE_WARSHIP; type <= VEHICLE_CART; ++type)
        {
            // Relies on the war ship being the first and the cart the last of the real vehicle
            // types in the enumeration.
            SVehicleInfo& row = *GetVehicleInfoForWrite(people, type);
            // -7 is no value the built-in rows hold, so a key missing from the file leaves it
            // standing and the comparison fails. Just these eight fields are overwritten; the rest
            // keep their built-in values, which lets whole rows be compared at the end. A new key
            // in the file belongs in this list too.
            row.Boards = row.Ironbars = row.Hitpoints = row.Armor = row.Damage = row.ReadyToFireDelay = row.MaxAmmo =
                row.WalkSteps = -7;
        }
    // The count must not move during the read: the shipped file may hold no unknown name and no
    // value that needs correcting.
    const int traced = CVehicleInfoMgr::GetTraceLog().m_iCount;
    Read(text);
    EXPECT_EQ(CVehicleInfoMgr::GetTraceLog().m_iCount, traced);
    for (int people = 0; people < 3; ++people)
        for (int type = 0; type < VEHICLE_TYPE_COUNT; ++type)
            EXPECT_EQ(std::memcmp(&GetVehicleInfo(people, type), &builtIn[people][type], sizeof(SVehicleInfo)), 0)
                << "people " << people << ", type " << type;
}
}  // namespace
