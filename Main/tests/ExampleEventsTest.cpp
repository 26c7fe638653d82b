// The installation's example events file for Homestead plays the whole
// construction chain it promises: the diggers level the mound under the
// hut's site, both sites are built from the loose materials, the finished
// hut is selected, and the program's last lines say what its comments say.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Main/HeadlessGame.h"
#include "Main/tests/ProgramRun.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldCore/MapLayer.h"
#include "WorldCore/WorldManager.h"
#include "logic/InputProcessor.h"

namespace
{
using namespace ProgramRun;

constexpr const char* EXAMPLE = KS_GAME_DIR "/Events/Homestead.txt";
constexpr int HUT = BuildingType::WOODCUTTERHUT;
constexpr int EYECATCHER = BuildingType::FIRST_EYECATCHER;
constexpr int SITE_X = 40;
constexpr int SITE_Y = 22;
constexpr uint32_t SELECTED_AT = 2500;

// What the run did, tick by tick.
struct SChain
{
    uint32_t m_uLevelledAt = 0;
    uint32_t m_uHutAt = 0;
    uint32_t m_uEyeCatcherAt = 0;
    std::vector<uint16_t> m_Selected;
    int m_iHut = 0;
};

// The heights of the cells around the hut's site, added up: a digger's
// step changes one of them by one.
int MoundHeights()
{
    int sum = 0;
    for (int y = SITE_Y - 4; y <= SITE_Y + 4; ++y)
        for (int x = SITE_X - 4; x <= SITE_X + 4; ++x)
            sum += (*g_WorldManager.GetRenderLayer())[size_t(g_WorldManager.GetCellIndex(x, y))].m_byHeight;
    return sum;
}

TEST(ExampleEvents, HomesteadBuildsTheWholeConstructionChain)
{
    SHeadlessOptions options;
    options.m_Map = "Homestead";
    options.m_Events = EXAMPLE;
    CHeadlessGame game(options);
    game.SetInstallation(KS_GAME_DIR);
    SChain chain;
    int mound = 0;
    game.SetTickObserver([&chain, &mound](uint32_t tick) {
        if (tick == 1)
            mound = MoundHeights();
        else if (!chain.m_uLevelledAt && MoundHeights() != mound)
            chain.m_uLevelledAt = tick;
        CBuildingMgr& buildings = GetBuildingMgr();
        if (!chain.m_uHutAt && buildings.GetBuildingAmount(1, HUT, 1) > 0)
        {
            chain.m_uHutAt = tick;
            chain.m_iHut = buildings.GetFirstBuildingId(1, HUT);
        }
        if (!chain.m_uEyeCatcherAt && buildings.GetBuildingAmount(1, EYECATCHER, 1) > 0)
            chain.m_uEyeCatcherAt = tick;
        if (tick == SELECTED_AT)
            chain.m_Selected = GetInputProcessor().GetSelection();
    });
    std::ostringstream out, err;
    ASSERT_EQ(game.Run(out, err), CHeadlessGame::EXIT_DONE) << err.str();
    EXPECT_EQ(err.str(), "");

    // The hut's site stands on the mound: its ground is levelled before it
    // is built; both are finished well before the hut is selected.
    EXPECT_GT(chain.m_uLevelledAt, 20u);
    EXPECT_GT(chain.m_uHutAt, chain.m_uLevelledAt);
    EXPECT_LT(chain.m_uHutAt, SELECTED_AT);
    EXPECT_GT(chain.m_uEyeCatcherAt, 40u);
    EXPECT_LT(chain.m_uEyeCatcherAt, SELECTED_AT);
    ASSERT_GT(chain.m_iHut, 0);
    EXPECT_EQ(chain.m_Selected, std::vector<uint16_t>{uint16_t(chain.m_iHut)});

    // The last lines the file's comments show.
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_GE(lines.size(), 2u) << out.str();
    const std::string& over = lines[lines.size() - 2];
    EXPECT_EQ(over.rfind("Keystead: game over, tick 3000: sync ", 0), 0u) << over;
    EXPECT_NE(over.find(", buildings 3, "), std::string::npos) << over;
    EXPECT_NE(lines.back().find("; the executor refused 0 of the 2 commands."), std::string::npos) << lines.back();
}
}  // namespace
