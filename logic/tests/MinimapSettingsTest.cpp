#include "logic/MinimapSettings.h"

#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "logic/IGameView.h"
#include "logic/PlayerManager.h"
#include "logic/tests/GameFixture.h"
#include "logic/tests/TestPlayers.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using TRgb = std::array<uint32_t, 3>;
const TRgb WHITE = {255, 255, 255};
const TRgb LIGHT_GREY = {191, 191, 191};
// Our bundled Config\MainConfig.cfg: own, allied, hostile, neutral.
const TRgb OWN = {255, 255, 255};
const TRgb ALLIED = {96, 160, 255};
const TRgb HOSTILE = {232, 48, 48};

constexpr const char* DEFAULT_COLOURS = "[MINIMAP_COLORS]\r\n{\r\n"
                                        "R[4] = 255, 255, 255, 191,\r\nG[4] = 255, 255, 255, 191,\r\n"
                                        "B[4] = 255, 255, 255, 191,\r\n}\r\n";

// Entity kinds and the state flags of an armed settler.
constexpr int SETTLER = 1;
constexpr int SHIP = 2;
constexpr int CART = 4;
constexpr int BUILDING = 8;
constexpr int KIND_10 = 10;
constexpr int PILE = 16;
constexpr int ANIMAL = 128;
constexpr uint32_t ARMED = 0x3;
constexpr uint32_t LOCAL_COLOUR = 0x10000000;

std::vector<uint32_t> Rgb(const uint32_t* colour)
{
    return colour ? std::vector<uint32_t>(colour, colour + 3) : std::vector<uint32_t>{};
}

std::vector<uint32_t> Rgb(const TRgb& colour) { return {colour.begin(), colour.end()}; }

std::vector<uint32_t> Rgb(const SGfxColour& colour) { return {colour.m_byRed, colour.m_byGreen, colour.m_byBlue}; }

// Four players, the first at this machine: 1 and 2 are a team, 3 and 4
// have teams of their own. Map player numbers 3, 0, 6, 1.
class MinimapSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pLumenforge = &m_Gfx;
        SetPlayers({1, 1, 2, 9});
    }
    void TearDown() override
    {
        g_pMinimapSettings = nullptr;
        g_pLumenforge = nullptr;
        ClearTestPlayers();
    }

    static void SetPlayers(const std::vector<int>& teams)
    {
        static constexpr int MAP_PLAYERS[] = {3, 0, 6, 1};
        std::vector<STestPlayer> players;
        for (size_t i = 0; i < teams.size(); ++i)
            players.push_back({int(i % 3), MAP_PLAYERS[i], u"", teams[i]});
        SetTestPlayers(players);
    }

    CHeadlessLumenforge m_Gfx;
    CMinimapSettings m_Minimap;
};
}  // namespace

TEST_F(MinimapSettingsTest, EveryKindHasItsGroupAndButtonAndAllOthersNone)
{
    m_Minimap.InitMinimapSettings();
    struct SRow
    {
        int m_iGroup;
        uint32_t m_uMask;
    };
    std::vector<SRow> expected(132, SRow{5, 0});
    expected[1] = {2, 4};
    expected[22] = {1, 2};
    expected[2] = {1, 2};
    expected[4] = {1, 2};
    expected[8] = {0, 1};
    expected[10] = {0, 1};
    expected[127] = {3, 8};
    for (int kind = 0; kind < 132; ++kind)
    {
        EXPECT_EQ(m_Minimap.GetGroupOfKind(kind), expected[size_t(kind)].m_iGroup) << kind;
        EXPECT_EQ(m_Minimap.GetButtonMask(kind), expected[size_t(kind)].m_uMask) << kind;
    }
    for (const int outside : {-1, 132, 255, 100000})
    {
        EXPECT_EQ(m_Minimap.GetGroupOfKind(outside), 5) << outside;
        EXPECT_EQ(m_Minimap.GetButtonMask(outside), 0u) << outside;
    }
    for (int group = 0; group < 6; ++group)
        EXPECT_FALSE(m_Minimap.IsGroupShown(group)) << "every group starts hidden: " << group;
}

// With the built-in colours every unit's dot is white whatever the
// relation, buildings and civilians are light grey; kinds without a group,
// entities without kind or player, and kinds outside the table get none.
TEST_F(MinimapSettingsTest, DefaultColoursDrawUnitsWhiteAndTheRestLightGrey)
{
    m_Minimap.InitMinimapSettings();
    m_Minimap.SetMinimapFilter(MinimapFlag::START);
    for (int player = 1; player <= 4; ++player)
    {
        SCOPED_TRACE(player);
        EXPECT_EQ(Rgb(m_Minimap.GetEntityDotColour(SHIP, player, 0)), Rgb(WHITE));
        EXPECT_EQ(Rgb(m_Minimap.GetEntityDotColour(CART, player, 0)), Rgb(WHITE));
        EXPECT_EQ(Rgb(m_Minimap.GetEntityDotColour(SETTLER, player, ARMED)), Rgb(WHITE));
        EXPECT_EQ(Rgb(m_Minimap.GetEntityDotColour(SETTLER, player, 0)), Rgb(LIGHT_GREY));
        EXPECT_EQ(Rgb(m_Minimap.GetEntityDotColour(BUILDING, player, 0)), Rgb(LIGHT_GREY));
        EXPECT_EQ(Rgb(m_Minimap.GetEntityDotColour(KIND_10, player, 0)), Rgb(LIGHT_GREY));
    }
    for (const int kind : {0, 3, PILE, 32, ANIMAL, 131, 132, 200, -5})
        EXPECT_EQ(m_Minimap.GetEntityDotColour(kind, 1, 0), nullptr) << kind;
    EXPECT_EQ(m_Minimap.GetEntityDotColour(BUILDING, 0, 0), nullptr) << "no player, no dot";
    EXPECT_EQ(m_Minimap.GetEntityDotColour(BUILDING, 9, 0), nullptr);
}

TEST_F(MinimapSettingsTest, TheButtonsShowTheirGroups)
{
    m_Minimap.InitMinimapSettings();
    struct SCase
    {
        uint32_t m_uFlags;
        bool m_bBuildings, m_bMilitary, m_bCivilians, m_bTerritory;
    };
    const SCase cases[] = {
        {0, false, false, false, false},  {1, true, false, false, false}, {2, false, true, false, false},
        {4, false, false, true, false},   {8, false, false, false, true}, {7, true, true, true, false},
        {15, true, true, true, true},     {0xFFFFFFF0u, false, false, false, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_uFlags);
        m_Minimap.SetMinimapFilter(c.m_uFlags);
        EXPECT_EQ(m_Minimap.GetEntityDotColour(BUILDING, 3, 0) != nullptr, c.m_bBuildings);
        EXPECT_EQ(m_Minimap.GetEntityDotColour(KIND_10, 3, 0) != nullptr, c.m_bBuildings);
        EXPECT_EQ(m_Minimap.GetEntityDotColour(SHIP, 3, 0) != nullptr, c.m_bMilitary);
        EXPECT_EQ(m_Minimap.GetEntityDotColour(SETTLER, 3, ARMED) != nullptr, c.m_bMilitary);
        EXPECT_EQ(m_Minimap.GetEntityDotColour(SETTLER, 3, 0) != nullptr, c.m_bCivilians);
        EXPECT_EQ(m_Minimap.GetTerritoryColour(3) != nullptr, c.m_bTerritory);
        EXPECT_EQ(m_Minimap.IsGroupShown(5), false);
    }
}

// Flags 8 alone: no dot at all, the territory in each player's own colour
// as the graphics library gives it for the map player number.
TEST_F(MinimapSettingsTest, TheTerritoryTakesThePlayersOwnColours)
{
    m_Minimap.InitMinimapSettings();
    m_Minimap.SetMinimapFilter(MinimapFlag::SECTORS);
    const int mapPlayers[] = {3, 0, 6, 1};
    for (int player = 1; player <= 4; ++player)
    {
        EXPECT_EQ(Rgb(m_Minimap.GetTerritoryColour(player)), Rgb(m_Gfx.GetPlayerColor(mapPlayers[player - 1])))
            << player;
        EXPECT_EQ(m_Minimap.GetEntityDotColour(BUILDING, player, 0), nullptr);
        EXPECT_EQ(m_Minimap.GetEntityDotColour(SHIP, player, 0), nullptr);
    }
    EXPECT_EQ(m_Minimap.GetTerritoryColour(0), nullptr) << "land without owner is plain land";
    EXPECT_EQ(m_Minimap.GetTerritoryColour(9), nullptr);
}

// Our bundled configuration, read through the configuration manager, names
// exactly the three keys of four colour values; with it the local player
// is drawn in the own colour although it is in its own team, its team mates
// allied, everybody else hostile; the colours follow the teams on every
// refresh of the view.
TEST_F(MinimapSettingsTest, BundledColoursTellTheRelationsApartAndFollowTheTeams)
{
    CConfigManager* config = CConfigManager::GetInstance();
    const int keys = config->GetKeyCount("MINIMAP_COLORS");
    ASSERT_TRUE(config->LoadFile(KS_SOURCE_DIR "/data/Config/MainConfig.cfg"));
    EXPECT_EQ(config->GetKeyCount("MINIMAP_COLORS"), keys) << "a key the code does not know";
    EXPECT_EQ(keys, 3);
    for (const char* key : {"R", "G", "B"})
    {
        CConfigVar* var = config->FindVar("MINIMAP_COLORS", key);
        ASSERT_NE(var, nullptr) << key;
        ASSERT_EQ(var->GetCount(), 4) << key;
        for (int role = 0; role < 4; ++role)
        {
            EXPECT_GE(var->GetIntArray()[role], 0) << key << role;
            EXPECT_LE(var->GetIntArray()[role], 255) << key << role;
        }
    }

    m_Minimap.InitMinimapSettings();
    m_Minimap.SetMinimapFilter(MinimapFlag::START);
    EXPECT_EQ(Rgb(m_Minimap.GetEntityDotColour(SHIP, 1, 0)), Rgb(OWN));
    EXPECT_EQ(Rgb(m_Minimap.GetEntityDotColour(SHIP, 2, 0)), Rgb(ALLIED));
    EXPECT_EQ(Rgb(m_Minimap.GetEntityDotColour(SETTLER, 3, ARMED)), Rgb(HOSTILE));
    EXPECT_EQ(Rgb(m_Minimap.GetEntityDotColour(CART, 4, 0)), Rgb(HOSTILE));
    EXPECT_EQ(Rgb(m_Minimap.GetEntityDotColour(BUILDING, 2, 0)), Rgb(LIGHT_GREY)) << "buildings are neutral";
    // A unit flagged for the local colour: a cart in the own colour, a
    // settler counted as what it is, a civilian.
    EXPECT_EQ(Rgb(m_Minimap.GetEntityDotColour(CART, 3, LOCAL_COLOUR)), Rgb(OWN));
    EXPECT_EQ(Rgb(m_Minimap.GetEntityDotColour(SETTLER, 3, LOCAL_COLOUR | ARMED)), Rgb(LIGHT_GREY));

    // Player 3 joins the local team; the null view's refresh, which the
    // tick calls, brings the dots up to date.
    SetPlayers({1, 2, 1, 2});
    g_pMinimapSettings = &m_Minimap;
    Service<IGameView>().RefreshMinimap();
    EXPECT_EQ(Rgb(m_Minimap.GetPlayerDotColour(1)), Rgb(OWN));
    EXPECT_EQ(Rgb(m_Minimap.GetPlayerDotColour(2)), Rgb(HOSTILE));
    EXPECT_EQ(Rgb(m_Minimap.GetPlayerDotColour(3)), Rgb(ALLIED));
    EXPECT_EQ(Rgb(m_Minimap.GetPlayerDotColour(4)), Rgb(HOSTILE));

    config->ParseText(DEFAULT_COLOURS, std::strlen(DEFAULT_COLOURS));
}

class MinimapGameTest : public GameFixture
{
};

// A game sets up its minimap with the start buttons (all but the
// territory) and takes it down with itself.
TEST_F(MinimapGameTest, TheGameOwnsItsMinimapFromCreateToDestroy)
{
    StartGame(BundledMapPath("TestSmall"));
    ASSERT_NE(g_pMinimapSettings, nullptr);
    EXPECT_TRUE(g_pMinimapSettings->IsGroupShown(0));
    EXPECT_TRUE(g_pMinimapSettings->IsGroupShown(1));
    EXPECT_TRUE(g_pMinimapSettings->IsGroupShown(2));
    EXPECT_FALSE(g_pMinimapSettings->IsGroupShown(3));
    EXPECT_EQ(Rgb(g_pMinimapSettings->GetPlayerColour(2)),
              Rgb(g_pLumenforge->GetPlayerColor(g_cPlayerManager.GetInfo(2).m_iMapPlayer)));
    Tick();
    EndGame();
    EXPECT_EQ(g_pMinimapSettings, nullptr);
}
