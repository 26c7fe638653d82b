#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "Units/Building/BarrackRole.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "Units/Settler/DoorRole.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/TowerSoldier.h"
#include "WorldCore/UnitTypes.h"

namespace
{
constexpr int PEOPLES_WITH_SOLDIERS = 3;
constexpr int BARRACKS = 24;
constexpr int GOLDBAR = 14;
constexpr int VEHICLE_HALL = 23;
constexpr uint8_t GET_GOOD_VIRTUAL = 5;

bool HasPile(const SBuildingInfo& info, int good)
{
    for (int i = 0; i < info.m_byPileNumber; ++i)
        if (info.m_aPile[size_t(i)].m_byGood == good)
            return true;
    return false;
}

// The job list a settler type's list table names at the index, null for none.
const CJobList* TypeList(int people, int type, int index)
{
    const std::vector<uint8_t>& lists = GetSettlerTypeInfo(people, type).m_AnimLists;
    if (index >= int(lists.size()) || lists[size_t(index)] == 0)
        return nullptr;
    return g_pJobInfoMgr->GetJobList(people, lists[size_t(index)]);
}
}  // namespace

// The bundled data carry what the military roles start: places on every
// tower and castle, a pile for every good the barracks recruits with, and
// the lists the carriers and soldiers run for them.
TEST_F(BuildingTestFixture, MilitaryDataHasPlacesPilesAndLists)
{
    CBundledSettlers settlers;
    for (int people = 0; people < PEOPLES_WITH_SOLDIERS; ++people)
    {
        SCOPED_TRACE(people);
        for (const int type : {BuildingType::GUARDTOWERSMALL, BuildingType::GUARDTOWERBIG, BuildingType::CASTLE})
        {
            const SBuildingInfo& info = BuildingInfoTable::Get().GetInfo(people, type);
            EXPECT_GT(info.m_byLowerSettlers, 0) << type;
            EXPECT_GT(info.m_byTopSettlers, 0) << type;
            EXPECT_EQ(info.m_byLowerSettlers + info.m_byTopSettlers, info.m_bySettlerNumber) << type;
            EXPECT_NE(info.m_byFirstTopSettler, SBuildingInfo::NO_TOP_SETTLER) << type;
        }
        const SBuildingInfo& barracks = BuildingInfoTable::Get().GetInfo(people, BARRACKS);
        for (int entry = 0; entry < CBarrackRole::ENTRIES; ++entry)
        {
            const CBarrackRole::SRecruit r = CBarrackRole::GetRecruit(people, entry);
            EXPECT_TRUE(HasPile(barracks, r.m_iWeapon)) << entry;
            EXPECT_TRUE(r.m_iSecondGood == 0 || HasPile(barracks, r.m_iSecondGood)) << entry;
            EXPECT_TRUE(r.m_iGoldBars == 0 || HasPile(barracks, GOLDBAR)) << entry;
        }
        // The vehicle hall's worker carries each pile's good with its own list.
        const SBuildingInfo& hall = BuildingInfoTable::Get().GetInfo(people, VEHICLE_HALL);
        ASSERT_EQ(hall.m_AnimLists.size(), size_t(hall.m_byPileNumber));
        for (int i = 0; i < hall.m_byPileNumber; ++i)
        {
            const CJobList* carry = g_pJobInfoMgr->GetJobList(people, hall.m_AnimLists[size_t(i)]);
            ASSERT_NE(carry, nullptr) << i;
            bool gets = false;
            for (const CEntityTask& part : *carry)
                gets = gets || (part.m_byTask == GET_GOOD_VIRTUAL && part.m_byEntity == hall.m_aPile[size_t(i)].m_byGood);
            EXPECT_TRUE(gets) << "list " << i << " takes its pile's good";
        }
        const CJobList* toBarracks = TypeList(people, SETTLER_CARRIER, 3);
        ASSERT_NE(toBarracks, nullptr);
        ASSERT_FALSE(toBarracks->empty());
        EXPECT_EQ(toBarracks->back().m_byTask, 38) << "the walk ends in the change of type";
        for (int type = SETTLER_SWORDSMAN_01; type <= SETTLER_BOWMAN_03; ++type)
            EXPECT_NE(TypeList(people, type, CTowerSoldier::LIST_FIGHT), nullptr) << type;
        for (int type = SETTLER_BOWMAN_01; type <= SETTLER_BOWMAN_03; ++type)
            for (const int list : {CTowerSoldier::LIST_STONE_THROW, CTowerSoldier::LIST_MELEE})
            {
                const CJobList* jobs = TypeList(people, type, list);
                ASSERT_NE(jobs, nullptr) << type << " " << list;
                EXPECT_EQ(jobs->front().m_byTask, 16) << "a blow the tower soldier strikes with";
            }
        // Every soldier the barracks makes, the people's third kind and the
        // squad leader among them, idles in its default list: the tower
        // soldier's wait is the list's first part.
        std::vector<int> soldiers;
        for (int entry = 0; entry < CBarrackRole::ENTRIES; ++entry)
            soldiers.push_back(CBarrackRole::GetRecruit(people, entry).m_iSettlerType);
        EXPECT_EQ(std::count(soldiers.begin(), soldiers.end(), SETTLER_SQUADLEADER), 1);
        for (const int type : soldiers)
        {
            const CJobList* idle = g_pJobInfoMgr->GetJobList(people, type);
            ASSERT_NE(idle, nullptr) << type;
            ASSERT_FALSE(idle->empty()) << type;
            EXPECT_EQ(idle->front().m_byTask, TaskCode::WAIT) << type;
        }
    }
}

// Our configuration gives the places' bonuses and the door's health under
// the keys the tower soldiers and doors read: loading it names no key the code does not know, and a
// value the file changes reaches the soldiers.
TEST(MilitaryConfigTest, BundledLogicSectionReachesTheTowerSoldiers)
{
    CConfigManager* config = CConfigManager::GetInstance();
    const std::string bundled = KS_SOURCE_DIR "/data/Config/MainConfig.cfg";
    const int keys = config->GetKeyCount("Logic");
    ASSERT_TRUE(config->LoadFile(bundled.c_str()));
    EXPECT_EQ(config->GetKeyCount("Logic"), keys) << "a key the code does not know";
    EXPECT_EQ(CTowerSoldier::StoneThrowerExtraDamage().GetInt(), 4);
    EXPECT_EQ(CTowerSoldier::BowmanExtraDamage().GetInt(), 2);
    EXPECT_EQ(CTowerSoldier::DoorGuardExtraDamage().GetInt(), 0);
    EXPECT_EQ(CDoorRole::GetFullHealth(), 50);

    // The same file with other values, read through the same reader.
    std::ifstream in(bundled, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"TowerStoneThrowerExtraDmg = 4", "TowerStoneThrowerExtraDmg = 9"},
                                   {"TowerBowmanExtraDmg = 2", "TowerBowmanExtraDmg = 7"},
                                   {"TowerDoorGuardExtraDmg = 0", "TowerDoorGuardExtraDmg = 5"},
                                   {"MaxTowerDoorHealth = 50", "MaxTowerDoorHealth = 80"}})
    {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    const std::string changed = (std::filesystem::path(testing::TempDir()) / "MilitaryMainConfig.cfg").string();
    std::ofstream(changed, std::ios::binary) << text;
    ASSERT_TRUE(config->LoadFile(changed.c_str()));
    EXPECT_EQ(CTowerSoldier::StoneThrowerExtraDamage().GetInt(), 9);
    EXPECT_EQ(CTowerSoldier::BowmanExtraDamage().GetInt(), 7);
    EXPECT_EQ(CTowerSoldier::DoorGuardExtraDamage().GetInt(), 5);
    EXPECT_EQ(CDoorRole::GetFullHealth(), 80);
    ASSERT_TRUE(config->LoadFile(bundled.c_str()));
    std::filesystem::remove(changed);
    EXPECT_EQ(CTowerSoldier::BowmanExtraDamage().GetInt(), 2);
}
