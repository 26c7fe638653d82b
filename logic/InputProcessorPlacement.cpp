// Building placement on this machine: the marks of the cells where the
// chosen type may stand, refreshed in passes over a few ticks, the cursor
// mark and the ghost image, and the click that sends the build command.
// The marks live in the input processor's own layer and every test uses its
// own levelling scratch: showing them changes nothing the game saves.

#include <algorithm>

#include "Pathing/Tiling.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"
#include "logic/InputProcessorActions.h"
#include "logic/PlayerCommand.h"
#include "logic/PlayerManager.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
using A = CInputProcessor::SActions;

// The input state machine maps this event to LeaveMode; from placement it leads back to the state
// with nothing selected.
constexpr int32_t LEAVE_EVENT = 401;
// The marking passes leave this many cells free along every map edge. The whole-map passes also
// start at row 4 because their first pass number is 4, so this value and VISIBLE_PASSES must stay
// equal.
constexpr int MARGIN = 4;
constexpr int VISIBLE_PASSES = 4;
// Four passes over the visible rectangle, then sixteen over the whole map. The sixteen must match
// WHOLE_MAP_ROW_STEP, or some rows would never be visited.
constexpr int MARKING_PASSES = 20;
constexpr int WHOLE_MAP_ROW_STEP = 16;
constexpr int VISIBLE_ROW_STEP = 4;
// A permutation of 0 to 3, so four passes with a step of four rows reach each visible row once,
// spread out rather than from top to bottom.
constexpr int ROW_OFFSETS[VISIBLE_PASSES] = {0, 2, 1, 3};
constexpr int REFRESH_EVERY = 5;
constexpr int BLOCK = 16;
// Ordinary marks run from 10 to 17 and their cursor forms from 18 to 25, so adding 8 turns one
// into the other. Mines use 74 and 75 instead.
constexpr int MARK_BASE = 10;
constexpr int MINE_MARK_BASE = 74;
constexpr int CURSOR_MARK_BASE = 18;
constexpr int MINE_CURSOR_MARK = 75;
constexpr int PLACEMENT_CURSOR_SHAPE = 3;
constexpr int NEIGHBOURS[6][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}, {0, -1}};

// Cursor marks do not count as place marks; UpdatePlacementCursor relies on this to see that a
// cell is already stamped.
bool IsPlaceMark(int mark) { return (mark >= MARK_BASE && mark < MARK_BASE + 8) || mark == MINE_MARK_BASE; }

// Ownership is kept per block of 16 by 16 cells, one bit per player. Cell (35, 20) lies in block
// (2, 1), and player 3 tests mask 4. The range check keeps the shift valid when there is no local
// player.
bool HasLocalTerritory(int x, int y)
{
    if (LocalPlayer < 1 || LocalPlayer > 8)
        return false;
    return (g_Tiling.GetBlockOwners(CTilesEx::BlockIndex(x / BLOCK, y / BLOCK)) & (1u << (LocalPlayer - 1))) != 0;
}
}  // namespace

int CInputProcessor::GetPlacementMark(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_iMarksWidth || y >= m_iMarksWidth)
        return 0;
    return m_Marks[size_t(x + y * m_iMarksWidth)];
}

void CInputProcessor::SetMark(int x, int y, int mark)
{
    if (x >= 0 && y >= 0 && x < m_iMarksWidth && y < m_iMarksWidth)
        m_Marks[size_t(x + y * m_iMarksWidth)] = uint8_t(mark);
}

// A layer of the right width keeps its old contents, so wiping marks between two placements is the
// task of ClearPlacementMarks.
void CInputProcessor::EnsureMarkLayer()
{
    const int width = g_WorldManager.GetWidth();
    if (m_iMarksWidth == width)
        return;
    m_iMarksWidth = width;
    m_Marks.assign(size_t(width) * size_t(width), 0);
}

void CInputProcessor::ClearPlacementMarks()
{
    std::fill(m_Marks.begin(), m_Marks.end(), uint8_t(0));
    // No map cell is at -1, so the next UpdatePlacementCursor sees a changed cell and tests it
    // afresh.
    m_iCursorCellX = m_iCursorCellY = -1;
    m_iSavedCursorMark = 0;
}

// Turns the test's result 1 to 8 into a mark and anything else into 0. A result of 3 for an
// ordinary building gives 12.
int CInputProcessor::PlacementMark(int x, int y)
{
    const int q = GetBuildingMgr().TestPlacement(x, y, LocalPlayer, m_iBuildingType, m_LevelScratch);
    if (q < 1 || q > 8)
        return 0;
    return (IsMineBuildingType(m_iBuildingType) ? MINE_MARK_BASE : MARK_BASE) + q - 1;
}

void CInputProcessor::TakeVisibleRectangle()
{
    const int size = g_WorldManager.GetWidth();
    int ax = MARGIN, ay = MARGIN, bx = size - MARGIN - 1, by = size - MARGIN - 1;
    if (g_pLumenforge)
    {
        const uint32_t a = g_pLumenforge->GetClosestMapPoint(1, 1);
        const uint32_t b = g_pLumenforge->GetClosestMapPoint(g_pLumenforge->GetOutputWidth() - 2,
                                                             g_pLumenforge->GetOutputHeight() - 2);
        // A map point packs x in the low 16 bits and y in the high 16.
        ax = int(a & 0xFFFF), ay = int(a >> 16), bx = int(b & 0xFFFF), by = int(b >> 16);
    }
    // std::clamp needs its lower bound not above the upper one, so the map must be at least 9
    // cells wide. The corners are sorted as well, since screen corners need not map to ordered
    // cells.
    auto clamp = [size](int v) { return std::clamp(v, MARGIN, size - MARGIN - 1); };
    m_aiVisible[0] = clamp(std::min(ax, bx));
    m_aiVisible[1] = clamp(std::min(ay, by));
    m_aiVisible[2] = clamp(std::max(ax, bx));
    m_aiVisible[3] = clamp(std::max(ay, by));
}

template <class TVisit>
void CInputProcessor::ForEachTerritoryCell(int y, int left, int right, TVisit visit) const
{
    for (int x = left; x < right;)
    {
        if (!HasLocalTerritory(x, y))
        {
            // Ownership is the same across a block, so the rest of it is skipped: from x = 35 the
            // walk goes on at 48.
            x = (x / BLOCK + 1) * BLOCK;
            continue;
        }
        visit(x);
        ++x;
    }
}

// Does one pass per call and returns true once the last is done; calls after that change nothing.
// Marks are only added here, never cleared.
bool CInputProcessor::MarkPlacementCells(bool restart)
{
    if (restart)
    {
        m_iMarkingPass = 0;
        TakeVisibleRectangle();
    }
    if (m_iMarkingPass >= MARKING_PASSES)
        return true;
    const int size = g_WorldManager.GetWidth();
    // Whole-map pass 7 takes rows 7, 23, 39 and so on.
    int left = MARGIN, right = size - MARGIN, first = m_iMarkingPass, last = size - MARGIN, step = WHOLE_MAP_ROW_STEP;
    if (m_iMarkingPass < VISIBLE_PASSES)
    {
        left = m_aiVisible[0];
        right = m_aiVisible[2];
        // With the visible top at row 40, pass 2 takes rows 41, 45, 49 and so on.
        first = m_aiVisible[1] + ROW_OFFSETS[m_iMarkingPass];
        last = m_aiVisible[3];
        step = VISIBLE_ROW_STEP;
    }
    for (int y = first; y < last; y += step)
        ForEachTerritoryCell(y, left, right, [&](int x) {
            // Saves a second test for cells the visible passes have marked. It also means marks of
            // an earlier building type must be gone before marking starts.
            if (IsPlaceMark(GetPlacementMark(x, y)))
                return;
            if (const int mark = PlacementMark(x, y))
                SetMark(x, y, mark);
        });
    return ++m_iMarkingPass >= MARKING_PASSES;
}

// Unlike the marking passes this tests every owned cell again and writes zeros too, so a cell that
// has become blocked loses its mark. The rectangle is taken once per round of four passes, so a
// round covers one fixed view.
void CInputProcessor::RefreshPlacementCells()
{
    if (m_iRefreshPass >= VISIBLE_PASSES)
        m_iRefreshPass = 0;
    if (m_iRefreshPass == 0)
        TakeVisibleRectangle();
    for (int y = m_aiVisible[1] + ROW_OFFSETS[m_iRefreshPass]; y < m_aiVisible[3]; y += VISIBLE_ROW_STEP)
        ForEachTerritoryCell(y, m_aiVisible[0], m_aiVisible[2], [&](int x) { SetMark(x, y, PlacementMark(x, y)); });
    ++m_iRefreshPass;
}

void CInputProcessor::UpdatePlacementCursor()
{
    int x = 0, y = 0;
    if (g_pLumenforge)
    {
        const uint32_t point = g_pLumenforge->GetClosestMapPoint(m_iMouseX, m_iMouseY);
        x = int(point & 0xFFFF);
        y = int(point >> 16);
        if (!g_WorldManager.IsInside(x, y))
            x = y = 0;
    }
    if (x != m_iCursorCellX || y != m_iCursorCellY)
    {
        // The old cell gets its plain mark back before the new tests run, because it may be a
        // neighbour of the new cell and the fresh result must win.
        if (m_iSavedCursorMark)
            SetMark(m_iCursorCellX, m_iCursorCellY, m_iSavedCursorMark);
        m_iSavedCursorMark = 0;
        m_iCursorCellX = x;
        m_iCursorCellY = y;
        // The passes may not have reached this cell or its neighbours yet, so they are tested at
        // once.
        SetMark(x, y, PlacementMark(x, y));
        for (const auto& d : NEIGHBOURS)
            if (g_WorldManager.IsInside(x + d[0], y + d[1]))
                SetMark(x + d[0], y + d[1], PlacementMark(x + d[0], y + d[1]));
    }
    const int mark = GetPlacementMark(x, y);
    if (!IsPlaceMark(mark))
    {
        // The cursor mark stays while the mouse rests on its cell.
        if (mark < CURSOR_MARK_BASE || mark > MINE_CURSOR_MARK || !m_iSavedCursorMark)
            HideGhost();
        return;
    }
    m_iSavedCursorMark = mark;
    // Mark 12 becomes cursor mark 20; the plain one is kept for when the mouse moves on.
    SetMark(x, y, mark == MINE_MARK_BASE ? MINE_CURSOR_MARK : mark - MARK_BASE + CURSOR_MARK_BASE);
    int type = m_iBuildingType;
    // Only the ghost takes the variant; PlaceBuilding sends the type that was chosen.
    if (type == BuildingType::PORT || type == BuildingType::SHIPYARD)
        type = GetBuildingMgr().FindWaterSideVariant(x, y, LocalPlayer,
                                                     type == BuildingType::SHIPYARD
                                                         ? BuildingType::FIRST_SHIPYARD_VARIANT
                                                         : BuildingType::FIRST_PORT_VARIANT);
    m_bGhostVisible = true;
    m_iGhostX = x;
    m_iGhostY = y;
    m_iGhostType = type;
}

void CInputProcessor::PlacementStep()
{
    if (!g_WorldManager.HasLayers())
        return;
    switch (m_iInputMode)
    {
    case MODE_PLACEMENT_START:
        EnsureMarkLayer();
        MarkPlacementCells(true);
        m_iInputMode = MODE_PLACEMENT_MARKING;
        return;
    case MODE_PLACEMENT_MARKING:
        if (MarkPlacementCells(false))
        {
            m_iInputMode = MODE_PLACEMENT_MARKED;
            m_iRefreshPass = 0;
            m_iPlacementTicks = 0;
        }
        UpdatePlacementCursor();
        return;
    case MODE_PLACEMENT_MARKED:
        // The counter must exceed 5, so one refresh pass runs every sixth tick and a full round
        // takes 24.
        if (++m_iPlacementTicks > REFRESH_EVERY)
        {
            RefreshPlacementCells();
            m_iPlacementTicks = 0;
        }
        // Runs after the refresh, which may have overwritten the cursor mark with a plain one;
        // this stamps it again.
        UpdatePlacementCursor();
        return;
    default:
        return;
    }
}

bool A::StartPlacement(P& p, intptr_t data)
{
    if (!g_cPlayerManager.IsPlayer(LocalPlayer))
        return true;
    p.ClearSelection();
    // Event 437 can arrive while another type is being placed. Marks left from that type would be
    // skipped as done by MarkPlacementCells.
    p.ClearPlacementMarks();
    p.m_iInputMode = MODE_PLACEMENT_START;
    p.m_iBuildingType = Event(data).m_iParam2;
    if (g_pLumenforge)
        g_pLumenforge->EnableIconLayer(true);
    p.SetCursorShape(PLACEMENT_CURSOR_SHAPE);
    return true;
}

bool A::PlaceBuilding(P& p, intptr_t data)
{
    p.m_iSavedCursorMark = 0;
    const int32_t target = Event(data).m_iParam2;
    const int x = PlayerCommand::Low(target), y = PlayerCommand::High(target);
    // The marks may be some ticks old, so the clicked cell is tested again. When it fails, the
    // mode stays and another cell can be clicked.
    if (GetBuildingMgr().TestPlacement(x, y, LocalPlayer, p.m_iBuildingType, p.m_LevelScratch) > 0)
    {
        p.Send(PlayerCommand::PLACE_BUILDING, p.m_iBuildingType, target);
        LeaveMode(p, 0);
        // The click's own transition stays in the placement state; this event is what moves the
        // machine out of it.
        p.QueueEvent(LEAVE_EVENT);
    }
    return true;
}
