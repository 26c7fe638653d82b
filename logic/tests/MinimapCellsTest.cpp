// The minimap as the headless graphics library draws it from a running
// game: dots of buildings and units, the territory, the buttons' groups.

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "logic/MinimapCells.h"
#include "logic/MinimapSettings.h"
#include "logic/tests/GameFixture.h"
#include "logic/tests/MapFixture.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
constexpr int CASTLE = 48;
constexpr int PLAYER = 1;

// Gives the 0xRRGGBB form in which drawn cells are compared, so {255, 128, 0} becomes 0xFF8000.
// Each component must fit in eight bits, or it would spill into its neighbour.
uint32_t Packed(const uint32_t* rgb) { return rgb[0] << 16 | rgb[1] << 8 | rgb[2]; }

class MinimapCellsTest : public GameFixture
{
protected:
    void SetUp() override
    {
        // The headless library has to be in place before StartGame, because the test expects the
        // game's colour callback to be registered with it. The map size can only be passed on
        // afterwards, once the world is loaded.
        m_pPrevious = g_pLumenforge;
        g_pLumenforge = &m_Library;
        StartGame(BundledMapPath("Homestead"));
        m_Library.SetMapSize(g_WorldManager.GetWidth(), g_WorldManager.GetHeight());
    }
    void TearDown() override
    {
        // The base teardown runs while the headless library is still installed. The old pointer
        // returns before m_Library is destroyed, so the global never points at a dead member.
        GameFixture::TearDown();
        g_pLumenforge = m_pPrevious;
    }

    // The first cell whose moving entity passes the test, -1 for none.
    static int FindCell(bool (*test)(const IEntity&))
    {
        // Cells are searched in index order, so the same world gives the same cell. Id 0 means
        // that nothing moving stands there.
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            if (const int id = g_WorldManager.GetMovingEntityId(cell))
                if (const IEntity* entity = g_pMapObjectMgr->GetEntity(id); entity && test(*entity))
                    return cell;
        return -1;
    }
    // Land of the player without anything on it.
    static int FindEmptyLand(int player)
    {
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            if (g_WorldManager.GetMovingEntityId(cell) == 0 && g_WorldManager.GetCellOwner(cell) == player)
                return cell;
        return -1;
    }
    uint32_t Drawn(int cell) const
    {
        // Splits the row-by-row cell index into column and row: at width 64, cell 130 is x 2, y 2.
        const int width = g_WorldManager.GetWidth();
        return m_Library.GetMiniMapCell(cell % width, cell / width);
    }

    CHeadlessLumenforge m_Library;
    ILumenforge* m_pPrevious = nullptr;
};
}  // namespace

TEST_F(MinimapCellsTest, TheButtonsDecideWhatTheMinimapShows)
{
    ASSERT_EQ(m_Library.GetMiniMapColorCallback(), &CMinimapCells::GetMiniMapCellColour);
    const CMinimapSettings& minimap = *g_pMinimapSettings;
    const CBuilding* castle = GetBuilding(GetBuildingMgr().GetFirstBuildingId(PLAYER, CASTLE));
    ASSERT_NE(castle, nullptr);
    const int castleCell = castle->GetMapIndex();
    // The lambda must stay without captures to convert to the plain function pointer FindCell
    // takes; PLAYER is a constant and needs none.
    const int civilian = FindCell([](const IEntity& e) {
        return e.GetKind() == EntityKind::SETTLER && e.GetPlayer() == PLAYER &&
               (e.GetStateFlags() & CMinimapSettings::ARMED_MASK) == 0;
    });
    const int land = FindEmptyLand(PLAYER);
    ASSERT_GE(civilian, 0);
    ASSERT_GE(land, 0);
    // Expected colours are read from the settings, so a changed palette does not break the test as
    // long as the colours compared stay distinct.
    const uint32_t neutral = Packed(minimap.GetRoleColour(CMinimapSettings::ROLE_NEUTRAL));
    const uint32_t own = Packed(minimap.GetPlayerColour(PLAYER));
    const uint32_t plain = CHeadlessLumenforge::PLAIN_LAND;

    // One filter and the colours it must give at the castle, the civilian and the empty land.
    struct SCase
    {
        uint32_t m_uFlags;
        uint32_t m_uCastle, m_uCivilian, m_uLand;
    };
    // With buildings and sectors together, the castle's dot covers the territory colour, while the
    // civilian, whose group is off, shows the territory beneath. With sectors alone, even the
    // castle's cell takes the owner's colour.
    const SCase cases[] = {
        {MinimapFlag::START, neutral, neutral, plain},
        {MinimapFlag::BUILDINGS, neutral, plain, plain},
        {MinimapFlag::CIVILIANS, plain, neutral, plain},
        {MinimapFlag::SECTORS, own, own, own},  // only the territory, in the players' own colours
        {MinimapFlag::BUILDINGS | MinimapFlag::SECTORS, neutral, own, own},
        {0, plain, plain, plain},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_uFlags);
        g_pMinimapSettings->SetMinimapFilter(c.m_uFlags);
        const int coloured = m_Library.DrawMiniMap();
        EXPECT_EQ(Drawn(castleCell), c.m_uCastle);
        EXPECT_EQ(Drawn(civilian), c.m_uCivilian);
        EXPECT_EQ(Drawn(land), c.m_uLand);
        // The count of coloured cells is zero exactly when no button is on.
        EXPECT_EQ(coloured == 0, c.m_uFlags == 0);
    }

    // An armed settler is a military dot in its player's dot colour, unless
    // it carries the local colour flag: then it is what it is, a civilian.
    IEntity* settler = g_pMapObjectMgr->GetEntity(g_WorldManager.GetMovingEntityId(civilian));
    // Kept to prove after the loop that the settler is back in its first state. Clearing the same
    // bits restores it only if none of them was set before.
    const uint32_t flags = settler->GetStateFlags();
    const uint32_t dot = Packed(minimap.GetPlayerDotColour(PLAYER));
    struct SUnit
    {
        uint32_t m_uStateFlags, m_uMinimapFlags, m_uDrawn;
    };
    // State flag 1 alone moves the settler out of the civilian group, so the civilian filter
    // leaves plain land. Adding the local colour flag turns both results round: a neutral dot
    // under the civilian filter, nothing under the military one.
    for (const SUnit u : {SUnit{1, MinimapFlag::START, dot}, SUnit{8, MinimapFlag::MILITARY, dot},
                          SUnit{1, MinimapFlag::CIVILIANS, plain},
                          SUnit{1 | CMinimapSettings::LOCAL_COLOUR_FLAG, MinimapFlag::CIVILIANS, neutral},
                          SUnit{1 | CMinimapSettings::LOCAL_COLOUR_FLAG, MinimapFlag::MILITARY, plain}})
    {
        settler->SetStateFlags(u.m_uStateFlags);
        g_pMinimapSettings->SetMinimapFilter(u.m_uMinimapFlags);
        m_Library.DrawMiniMap();
        EXPECT_EQ(Drawn(civilian), u.m_uDrawn) << u.m_uStateFlags << " " << u.m_uMinimapFlags;
        settler->ClearStateFlags(u.m_uStateFlags);
    }
    ASSERT_EQ(settler->GetStateFlags(), flags);
    g_pMinimapSettings->SetMinimapFilter(0);
    m_Library.DrawMiniMap();
    EXPECT_EQ(m_Library.GetCalls().back(), "DrawMiniMap " + std::to_string(g_WorldManager.GetWidth()) + " " +
                                               std::to_string(g_WorldManager.GetHeight()) + " 0");

    // Cells off the map have no colour; a kind outside the table no dot.
    g_pMinimapSettings->SetMinimapFilter(MinimapFlag::START | MinimapFlag::SECTORS);
    // Valid columns run from 0 to width - 1, so these two are the nearest ones off either side.
    EXPECT_EQ(CMinimapCells::GetMiniMapCellColour(-1, 0), nullptr);
    EXPECT_EQ(CMinimapCells::GetMiniMapCellColour(g_WorldManager.GetWidth(), 0), nullptr);
    // KINDS is the first value past the table, and 255 the largest a byte can hold.
    for (const int kind : {CMinimapSettings::KINDS, 200, 255})
        EXPECT_EQ(minimap.GetEntityDotColour(kind, PLAYER, 0), nullptr) << kind;

    // The filter still has bits set here, so the zero from the last draw comes from the callback
    // being gone, not from an empty filter. EndGame is called explicitly because these checks must
    // run before TearDown.
    EndGame();
    EXPECT_EQ(m_Library.GetMiniMapColorCallback(), nullptr);
    EXPECT_EQ(m_Library.DrawMiniMap(), 0);
}
