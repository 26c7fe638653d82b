/*
 * Checks the byte layout of the info records that the dialogs read, and the small conversions that
 * fill them. A table pairs each record in the global g_cInfoRecords with its kinds and a size
 * summed by hand. The first test compares that table with GetSize, GetBytes and Find, in both
 * directions. The next fills two local records and looks for known values at known offsets, so
 * swapped fields show up even when the total size stays right. The last two try the saturating and
 * percent helpers at the ends of their ranges.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "WorldCore/InfoRecords/InfoRecords.h"

namespace
{
// Per record class: the kinds that name it and the bytes of its fields as
// the dialogs read them (the kind's 4, the building header's 10, then a
// pair 2, a 32-bit value 4), summed from the list of its fields.
struct SLayout
{
    const char* m_pName;
    // Points into the global g_cInfoRecords and owns nothing.
    CInfoExchange* m_pRecord;
    // Usually one kind; three for CVehicleLoadInfo, and none for CInfoExchangeEx, which Find never
    // returns.
    std::set<int32_t> m_Kinds;
    int m_iSize;
};

constexpr int KIND = 4;
// Already includes the kind, so a building record starts its own fields at byte 14 and must not
// add KIND again.
constexpr int HEADER = KIND + 10;

const std::vector<SLayout>& Layouts()
{
    // The table keeps addresses of the members of this global, so Find can be compared by pointer
    // and not just by content.
    CInfoRecords& r = g_cInfoRecords;
    static const std::vector<SLayout> s_Layouts = {
        {"CBuildingInfoEx", &r.m_BuildingInfoEx, {0}, HEADER},
        {"CBuildingSiteInfo", &r.m_BuildingSiteInfo, {1}, HEADER + 1 + 6 * 2 + 1},
        {"CResourceCollectorInfo", &r.m_ResourceCollectorInfo, {2}, HEADER + 2},
        {"CResourceUpgradeInfo", &r.m_ResourceUpgradeInfo, {3}, HEADER + 5 * 2 + 10 * 2},
        {"CMilitaryBuildingInfo", &r.m_MilitaryBuildingInfo, {4}, HEADER + 10 * 2 + 10 * 2},
        {"CPortInfo", &r.m_PortInfo, {5}, HEADER + 15 * 2},
        {"CStorageInfo", &r.m_StorageInfo, {6}, HEADER + 10 * 2},
        {"CBarracksInfo", &r.m_BarracksInfo, {7}, HEADER + 6 * 2},
        {"CSmallTempleInfo", &r.m_SmallTempleInfo, {8}, HEADER + 2 + 4},
        {"CVehicleProductionInfo", &r.m_VehicleProductionInfo, {9}, HEADER + 5 * 2 + 4 + 4},
        {"CInfoExchangeInt", &r.m_InfoExchangeInt, {10}, KIND + 4},
        {"CWeaponSideBarInfo", &r.m_WeaponSideBarInfo, {11}, KIND + 1 + 4 * (1 + 4 + 1)},
        {"CAddToolSideBarInfo", &r.m_AddToolSideBarInfo, {12}, KIND + 7},
        {"CPortGoodsTradeBarInfo", &r.m_PortGoodsTradeBarInfo, {13}, KIND + 9 + 38},
        {"CPortGoodsOutBarInfo", &r.m_PortGoodsOutBarInfo, {14}, KIND + 38},
        {"CStorageSideBarInfo", &r.m_StorageSideBarInfo, {15}, KIND + 38 * 2},
        {"CAddSoldierSideBarInfo", &r.m_AddSoldierSideBarInfo, {16}, KIND + 3 * 3 + 1 + 4},
        {"CAddVehicleBarInfo", &r.m_AddVehicleBarInfo, {17}, KIND + 3 * 4},
        {"CSoldierInfo", &r.m_SoldierInfo, {18}, KIND + 11 * 12 + 3 * 4},
        {"CSpecialistsInfo", &r.m_SpecialistsInfo, {19}, KIND + 5 * 12},
        {"CVehicleInfo", &r.m_VehicleInfo, {20}, KIND + 3 * 8},
        {"CVehicleLoadInfo", &r.m_VehicleLoadInfo, {21, 22, 24}, KIND + 20 * 12 + 4 + 2 * 4},
        {"CFerryLoadInfo", &r.m_FerryLoadInfo, {23}, KIND + 12 * 4},
        {"CGroupSideBarInfo", &r.m_GroupSideBarInfo, {25}, KIND + 10 * 4},
        {"CMagicSpellSideBarInfo", &r.m_MagicSpellSideBarInfo, {26}, KIND + 8 * 16},
        {"CEyeCatcherBarInfo", &r.m_EyeCatcherBarInfo, {27}, KIND + 12 * (3 * 4 + 3)},
        {"SBuildingMenu", &r.m_BuildingMenu, {28}, KIND + 1 + 1 + 10 * (3 * 4 + 3)},
        {"CSettlerStatisticInfo", &r.m_SettlerStatisticInfo, {29}, KIND + 1 + 7 * 4 + 36 * 8},
        {"CSettlerProductionInfo", &r.m_SettlerProductionInfo, {30}, KIND + 5 * (4 + 4 + 4 + 1 + 4) + 4 + 1},
        {"CFreeCarrierInfo", &r.m_FreeCarrierInfo, {31}, KIND + 11 * 4 + 1},
        {"CGoodsStatisticInfo", &r.m_GoodsStatisticInfo, {32}, KIND + 1 + 38 * 8},
        {"CTransportpriorityInfo", &r.m_TransportpriorityInfo, {33}, KIND + 1 + 4 + 30 * 4},
        {"CGoodDistributionInfo", &r.m_GoodDistributionInfo, {34}, KIND + 4 + 4 + 5 * 8 + 1 + 4 + 4},
        {"CEconomyGameInfo", &r.m_EconomyGameInfo, {36}, KIND + 7 * 12},
        {"CExtendedMenuInfo", &r.m_ExtendedMenuInfo, {37}, KIND + 11 * 4},
        {"CInfoExchangeEx", &r.m_InfoExchangeEx, {}, KIND},
    };
    return s_Layouts;
}
}  // namespace

TEST(InfoRecordLayoutTest, EveryClassHasItsSizeAndItsKindsFindIt)
{
    ASSERT_EQ(Layouts().size(), 36u);
    std::set<int32_t> named;
    for (const SLayout& layout : Layouts())
    {
        SCOPED_TRACE(layout.m_pName);
        EXPECT_EQ(layout.m_pRecord->GetSize(), layout.m_iSize);
        EXPECT_EQ(int(layout.m_pRecord->GetBytes().size()), layout.m_iSize);
        for (const int32_t kind : layout.m_Kinds)
        {
            EXPECT_EQ(g_cInfoRecords.Find(kind), layout.m_pRecord) << kind;
            // Collects the kinds over all rows; the loop below uses them to prove that Find knows
            // no others.
            named.insert(kind);
        }
    }
    // Every kind but 35 names a record; nothing else does.
    for (int32_t kind = -1; kind <= CInfoRecords::LAST_KIND + 1; ++kind)
        EXPECT_EQ(g_cInfoRecords.Find(kind) != nullptr, named.count(kind) == 1) << kind;
    // 34 rows with one kind plus the three of CVehicleLoadInfo make 37, which is 0 to 37 without
    // 35.
    EXPECT_EQ(named.size(), 37u);
    EXPECT_EQ(g_cInfoRecords.Find(35), nullptr);
}

// Clear zeroes every field, the kind and the start values included; the
// fields follow one another in the listed order.
TEST(InfoRecordLayoutTest, ClearZeroesEveryFieldAndTheBytesFollowTheFieldOrder)
{
    // A new record is not all zero: the shown sector starts at -1, which lets the end of this test
    // tell Clear from construction.
    CGoodDistributionInfo distribution;
    EXPECT_EQ(distribution.m_iShownSector, -1);
    EXPECT_EQ(distribution.m_iKind, 0);
    distribution.m_iKind = 34;
    distribution.m_iCount = 2;
    // Four different bytes, so that the byte order can be read off the result.
    distribution.m_aEntries[4].m_iShare = 0x01020304;
    distribution.m_iShownSector = 7;
    const std::vector<uint8_t> bytes = distribution.GetBytes();
    ASSERT_EQ(bytes.size(), 61u);
    EXPECT_EQ(bytes[0], 34);
    EXPECT_EQ(bytes[4], 2);
    // kind, count, people, four entries and the building type of the fifth.
    const size_t share = 4 + 4 + 4 + 4 * 8 + 4;
    // The offset is 48, and the low byte 0x04 comes first: values are little-endian.
    EXPECT_EQ(bytes[share], 0x04);
    EXPECT_EQ(bytes[share + 3], 0x01);
    EXPECT_EQ(bytes[share + 4], 0);  // the marker byte
    EXPECT_EQ(bytes[60 - 3], 7);     // the shown sector, last
    distribution.Clear();
    EXPECT_EQ(distribution.GetBytes(), std::vector<uint8_t>(61, 0));
    // Clear sets 0 here, not the start value -1.
    EXPECT_EQ(distribution.m_iShownSector, 0);

    // The building header comes between the kind and the record's own fields.
    CBuildingSiteInfo site;
    site.m_iKind = 1;
    site.m_byBuildingType = 17;
    // Negative values go out in two's complement: -3 becomes 0xFD in byte 13, the last of the
    // header, and the tool -9 becomes 0xF7 in byte 14.
    site.m_byWorkerType = uint8_t(-3);
    site.m_cTool = -9;
    site.m_aMissing[2] = {14, -5};
    site.m_byPriority = 1;
    const std::vector<uint8_t> siteBytes = site.GetBytes();
    ASSERT_EQ(siteBytes.size(), 28u);
    EXPECT_EQ(siteBytes[4], 17);
    EXPECT_EQ(siteBytes[13], 0xFD);
    EXPECT_EQ(siteBytes[14], 0xF7);
    // The pairs start at 15 and take two bytes each, so pair 2 lies at 19 and 20.
    EXPECT_EQ(siteBytes[15 + 4], 14);
    EXPECT_EQ(siteBytes[15 + 5], 0xFB);
    EXPECT_EQ(siteBytes[27], 1);
    site.Clear();
    EXPECT_EQ(site.GetBytes(), std::vector<uint8_t>(28, 0));
}

TEST(InfoRecordLayoutTest, CountsSaturateAt255)
{
    struct SCase
    {
        int m_iCount;
        uint8_t m_byShown;
    };
    // A plain cast would turn 256 into 0, 300 into 44 and -1 into 255; the count must stop at 255
    // or 0 instead.
    for (const SCase c : {SCase{0, 0}, SCase{1, 1}, SCase{254, 254}, SCase{255, 255}, SCase{256, 255}, SCase{300, 255},
                          SCase{-1, 0}})
        EXPECT_EQ(CBuildingInfo::CountByte(c.m_iCount), c.m_byShown) << c.m_iCount;
}

TEST(InfoRecordLayoutTest, HealthAndStrengthPercents)
{
    struct SHealth
    {
        int m_iHealth, m_iMaximum;
        uint8_t m_byPercent;
    };
    // Percents round down (2 of 3 gives 66) and stay within 0 to 100. A maximum of 0 gives 100
    // without a division by zero.
    for (const SHealth c : {SHealth{0, 50, 0}, SHealth{1, 3, 33}, SHealth{2, 3, 66}, SHealth{49, 50, 98},
                            SHealth{50, 50, 100}, SHealth{51, 50, 100}, SHealth{80, 50, 100}, SHealth{7, 0, 100}, SHealth{-4, 50, 0}})
        EXPECT_EQ(CMilitaryBuildingInfo::HealthPercent(c.m_iHealth, c.m_iMaximum), c.m_byPercent)
            << c.m_iHealth << "/" << c.m_iMaximum;
    struct SStrength
    {
        int32_t m_iValue256, m_iPercent;
    };
    // The value is in 1/256 and rounds down: 383 * 100 / 256 is 149. The largest value needs a
    // product wider than 32 bits to come out right.
    for (const SStrength c : {SStrength{0, 0}, SStrength{2, 0}, SStrength{3, 1}, SStrength{128, 50}, SStrength{256, 100},
                              SStrength{383, 149}, SStrength{0x7FFFFFFF, 838860799}})
        EXPECT_EQ(CSoldierInfo::StrengthPercent(c.m_iValue256), c.m_iPercent) << c.m_iValue256;
}
