// The Config files read at start-up through the configuration manager:
// the bundled ones give every new sector the iron-bar shares of the vehicle
// halls and shipyards, and each file that is not there is named in the
// trace by its name without the trailing blank, and the next one is read.

#include "Main/GameStateHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/tests/TraceCapture.h"
#include "economy/BuildingSupplyPriority.h"

namespace
{
constexpr int GOOD_IRONBAR = 20;
constexpr int VEHICLE_HALL = 23;
constexpr int SHIPYARD = 31;

int ShareOf(const CBuildingSupplyPriority& priority, int good, int buildingType)
{
    CBuildingSupplyPriority::SConsumer consumers[8] = {};
    const int count = priority.GetConsumersOfGood(good, consumers, 8);
    for (int i = 0; i < count; ++i)
        if (consumers[i].m_iBuildingType == buildingType)
            return consumers[i].m_iShare;
    return -1;
}

TEST(GameStateHandlerTest, BundledConfigFilesGiveTheWorkshopsTheirIronBars)
{
    CTraceCapture trace;
    const int loaded = CGameStateHandler::LoadConfigFiles(*CConfigManager::GetInstance(), KS_SOURCE_DIR "/data");
    int bundled = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KS_SOURCE_DIR "/data/Config"))
        bundled += entry.path().extension() == ".cfg";
    EXPECT_EQ(loaded, bundled) << "every bundled file is one the start-up reads";
    for (int people = 0; people < 3; ++people)
    {
        const CBuildingSupplyPriority priority(people);
        EXPECT_GT(ShareOf(priority, GOOD_IRONBAR, VEHICLE_HALL), 0) << "people " << people;
        EXPECT_GT(ShareOf(priority, GOOD_IRONBAR, SHIPYARD), 0) << "people " << people;
    }
    const std::string text = trace.GetText();
    EXPECT_EQ(text.find("Couldn't find 'Config\\MainConfig.cfg'"), std::string::npos);
    EXPECT_NE(text.find("Couldn't find 'Config\\MiscData1.cfg'"), std::string::npos);
    EXPECT_NE(text.find("Couldn't find 'Config\\Magic.cfg'"), std::string::npos) << "named without its blank";
}

// A folder with only a later file: every earlier one is named, in order,
// and the later one is still read.
TEST(GameStateHandlerTest, AMissingFileIsNamedAndTheNextIsRead)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "ks-config-start";
    std::filesystem::create_directories(folder / "Config");
    std::ofstream(folder / "Config" / "Network.cfg") << "[StartUpProbe]\n{\n    Value = 17\n}\n";
    CTraceCapture trace;
    CConfigManager config;
    EXPECT_EQ(CGameStateHandler::LoadConfigFiles(config, folder.string()), 1);
    EXPECT_EQ(config.GetInt("StartUpProbe", "Value", 0), 17);
    const std::string text = trace.GetText();
    size_t at = 0;
    for (const char* name : {"MainConfig", "SoundTracks", "SoundFX", "GameSettings", "WarningTypes", "Animals",
                             "AINames", "MiscData1", "MiscData2", "Web", "Magic", "Video", "Transport"})
    {
        const size_t found = text.find("Couldn't find 'Config\\" + std::string(name) + ".cfg'", at);
        ASSERT_NE(found, std::string::npos) << name << " is not named after the files before it";
        at = found;
    }
    EXPECT_EQ(text.find("Network.cfg"), std::string::npos);
    std::filesystem::remove_all(folder);
}
}  // namespace
