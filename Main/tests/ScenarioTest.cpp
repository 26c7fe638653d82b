// A player's afternoon on the Homestead map, driven by an events file
// only, as the program plays it: carriers and builders selected, a
// construction site placed by cursor and click, its priority raised and
// its dialog open while it is built, the settler statistic open beside it,
// and the finished building selected.
// The milestones are read from the input processor, the published records
// and the run's record; nothing but the events file touches the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Main/EventsFile.h"
#include "Main/HeadlessGame.h"
#include "Main/tests/ProgramRun.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "logic/InputProcessor.h"

namespace
{
using namespace ProgramRun;

constexpr int EYECATCHER = 64;
constexpr int PLACEMENT_START = 4;
constexpr int PLACEMENT_MARKED = 6;
constexpr uint32_t SITE_DIALOG_FILLED = 602;
constexpr uint32_t SITE_DIALOG_REFRESHED = 604;
constexpr int32_t SITE_RECORD = 1;
constexpr int32_t SETTLER_STATISTIC_RECORD = 29;
// The site's own update, which refreshes the dialog of a selected site.
constexpr uint32_t SITE_UPDATE_TICKS = 15;
constexpr uint32_t TICKS = 1000;

// The Homestead player's carriers stand at 22..24, 24..25, his builders at
// 22 and 24, 27; the site goes on his land at 32, 32. Carriers and builders
// are no units a box or a click takes (only soldiers and specialists carry
// the box-selectable flag), and the free-settler event finds them only on
// their free lists: the selections before the placement may come out
// empty, and the placement drops whatever they took.
constexpr const char* SCENARIO = "# the view over the homestead\n"
                                 "1 view 10,10\n"
                                 "5 event 441 1 0                  # a free carrier\n"
                                 "6 event 441 3 0                  # a free builder\n"
                                 "8 event 478 21,23 25,28          # a box over the carriers and builders\n"
                                 "12 event 426 0 22,27             # the builders beside them\n"
                                 "20 event 437 0 64                # the building menu's eye-catcher\n"
                                 "21 mouse 32,32\n"
                                 "30 event 477 0 32,32             # placed\n"
                                 "34 event 477 0 32,32             # the site selected: its dialog\n"
                                 "36 event 407 0 0                 # urgent\n"
                                 "38 event 401 0 0                 # the mode left, the site still selected\n"
                                 "40 event 429 0 0                 # the settler statistic\n"
                                 "900 event 477 0 32,32            # the finished building\n";

struct SMilestones
{
    std::map<uint32_t, int> m_Modes;
    std::map<uint32_t, std::vector<uint16_t>> m_Selections;
    int m_iSite = 0;
    uint32_t m_uFinishedAt = 0;
    uint8_t m_byPriorityShown = 0;
};

class Scenario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteBytes(m_Folder.Path() / "scenario.txt", SCENARIO);
        SHeadlessOptions options;
        options.m_Map = "Homestead";
        options.m_uTicks = TICKS;
        options.m_uReportEvery = TICKS;
        options.m_Events = (m_Folder.Path() / "scenario.txt").string();
        options.m_Record = (m_Folder.Path() / "record.txt").string();
        options.m_bDraw = true;
        CHeadlessGame game(options);
        game.SetInstallation(KS_GAME_DIR);
        game.SetTickObserver([this](uint32_t tick) { Observe(tick); });
        std::ostringstream out, err;
        ASSERT_EQ(game.Run(out, err), CHeadlessGame::EXIT_DONE) << err.str();
        std::string problem;
        ASSERT_TRUE(CEventsFile::Read(options.m_Record, m_Record, problem)) << problem;
    }

    void Observe(uint32_t tick)
    {
        const CInputProcessor& input = GetInputProcessor();
        m_Seen.m_Modes[tick] = input.GetInputMode();
        m_Seen.m_Selections[tick] = input.GetSelection();
        CBuildingMgr& buildings = GetBuildingMgr();
        if (!m_Seen.m_iSite)
            m_Seen.m_iSite = buildings.GetFirstBuildingId(1, EYECATCHER);
        if (!m_Seen.m_uFinishedAt && buildings.GetBuildingAmount(1, EYECATCHER, 1) > 0)
            m_Seen.m_uFinishedAt = tick;
        if (tick == 100)
            m_Seen.m_byPriorityShown = g_cInfoRecords.m_BuildingSiteInfo.m_byPriority;
    }

    // The record's lines of a kind and type.
    std::vector<SEventLine> Recorded(SEventLine::EKind kind, uint32_t type) const
    {
        std::vector<SEventLine> lines;
        std::copy_if(m_Record.begin(), m_Record.end(), std::back_inserter(lines),
                     [&](const SEventLine& l) { return l.m_eKind == kind && l.m_uType == type; });
        return lines;
    }

    CTempFolder m_Folder;
    SMilestones m_Seen;
    std::vector<SEventLine> m_Record;
};

TEST_F(Scenario, FromTheFirstSelectionToTheFinishedBuilding)
{
    // The box is finished once the view has drawn the carriers into it.
    // The mode changes with the building menu's event, and the click places.
    EXPECT_EQ(m_Seen.m_Modes[19], 0);
    EXPECT_GE(m_Seen.m_Modes[20], PLACEMENT_START);
    EXPECT_LE(m_Seen.m_Modes[20], PLACEMENT_MARKED);
    EXPECT_TRUE(m_Seen.m_Selections[20].empty()) << "placement drops the selection";
    EXPECT_EQ(m_Seen.m_Modes[30], 0);
    const std::vector<SEventLine> placed = Recorded(SEventLine::COMMAND, 5025);
    ASSERT_EQ(placed.size(), 1u);
    // The command made by a click while tick T runs runs in tick T + 2.
    EXPECT_EQ(placed[0].m_uTick, 32u);
    EXPECT_EQ(placed[0].m_iFirst, EYECATCHER);
    EXPECT_EQ(placed[0].m_iSecond, 32 * 65536 + 32);
    ASSERT_GT(m_Seen.m_iSite, 0);

    // Selected, the site fills its dialog, and the priority command names it.
    EXPECT_EQ(m_Seen.m_Selections[34], std::vector<uint16_t>{uint16_t(m_Seen.m_iSite)});
    const std::vector<SEventLine> filled = Recorded(SEventLine::GUI, SITE_DIALOG_FILLED);
    ASSERT_FALSE(filled.empty());
    EXPECT_EQ(filled[0].m_uTick, 34u);
    EXPECT_EQ(filled[0].m_iSecond, SITE_RECORD);
    const std::vector<SEventLine> urgent = Recorded(SEventLine::COMMAND, 5004);
    ASSERT_EQ(urgent.size(), 1u);
    EXPECT_EQ(urgent[0].m_uTick, 38u);
    EXPECT_EQ(urgent[0].m_iFirst, m_Seen.m_iSite);
    EXPECT_EQ(m_Seen.m_byPriorityShown, 1) << "the refreshed record shows the raised priority";

    // While it is selected and unfinished the site refreshes its dialog at
    // its own updates, and only then; the statistic, a dialog of the logic's
    // refresh slot, is refreshed in the ticks whose number modulo 16 is 14.
    ASSERT_GT(m_Seen.m_uFinishedAt, 38u);
    std::vector<SEventLine> refreshed, statistic;
    for (const SEventLine& line : Recorded(SEventLine::GUI, SITE_DIALOG_REFRESHED))
        (line.m_iSecond == SITE_RECORD ? refreshed : statistic).push_back(line);
    ASSERT_GT(statistic.size(), 50u);
    EXPECT_EQ(statistic[0].m_uTick, 46u);
    for (const SEventLine& line : statistic)
    {
        EXPECT_EQ(line.m_iSecond, SETTLER_STATISTIC_RECORD);
        EXPECT_EQ(line.m_uTick % 16, 14u) << line.m_uTick;
    }
    ASSERT_GT(refreshed.size(), 10u);
    for (size_t i = 0; i < refreshed.size(); ++i)
    {
        EXPECT_GT(refreshed[i].m_uTick, 34u);
        EXPECT_LE(refreshed[i].m_uTick, m_Seen.m_uFinishedAt);
        if (i > 0)
        {
            EXPECT_EQ(refreshed[i].m_uTick - refreshed[i - 1].m_uTick, SITE_UPDATE_TICKS);
        }
    }

    // Finished, the building is selectable like any other.
    EXPECT_LT(m_Seen.m_uFinishedAt, 900u);
    EXPECT_EQ(m_Seen.m_Selections[900], std::vector<uint16_t>{uint16_t(m_Seen.m_iSite)});
    EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(1, EYECATCHER, 1), 0) << "the game is gone after the run";
}
}  // namespace
