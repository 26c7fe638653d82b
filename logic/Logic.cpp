/*
 * Carries out the logic object's share of a tick. Update walks the tick table and starts the rows
 * that are due, while methods such as PeriodicWorldUpdate, UpdateCursor and ChooseMusic each do
 * the work of one step. The world step changes map cells and resumes where its last call stopped;
 * the cursor and music steps only read the world and act on the game view. Input is left to the
 * input processor, which also supplies the mode, selection and modifiers for the cursor.
 */
#include "logic/Logic.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldCore/Entity.h"
#include "WorldCore/GroundTypes.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "logic/Game.h"
#include "logic/GameTickStep.h"
#include "logic/IGameScripts.h"
#include "logic/IGameSettingsQuery.h"
#include "logic/IGameView.h"
#include "logic/InputProcessor.h"

CLogic* g_pLogic = nullptr;

namespace
{
constexpr uint32_t STATISTICS_PAGE_EVENT = 631;
constexpr int FIRST_GROWING_DECO = 193;
constexpr int LAST_GROWING_DECO = 208;
// Both chances are compared with a 16-bit draw, so they are parts of 65536: 4587 is about 7
// percent, 7864 about 12 percent.
constexpr uint32_t DECO_CLEAR_CHANCE = 4587;
constexpr uint32_t DECO_GROW_CHANCE = 7864;
constexpr int PLAYLIST_PEACE = 0;
constexpr int PLAYLIST_BATTLE = 1;
constexpr int PLAYLIST_DARK = 3;

// Cursor shapes and what they follow.
constexpr int ALT = 16, SHIFT = 4, CONTROL = 8;

// The result -1 means the type has no shape of its own, which sends ShapeFor on to the general
// settler shapes.
int SpecialistShape(int type)
{
    switch (type)
    {
    case SETTLER_PRIEST: return 15;
    case SETTLER_SABOTEUR: return 24;
    case SETTLER_PIONEER: return 21;
    case SETTLER_THIEF: return 27;
    case SETTLER_GEOLOGIST: return 13;
    case SETTLER_GARDENER: return 11;
    default: return -1;
    }
}

// The shape for the first selected entity, or -1 to leave the cursor.
int ShapeFor(int id, int modifiers, int current)
{
    // Shapes 6 and 7 survive an empty selection and most non-settler selections. For settlers the
    // shape is worked out afresh, so a 7 shown for SHIFT goes away when the key is released.
    const bool keep = current == 6 || current == 7;
    if (id == 0)
        return keep ? -1 : 0;
    const IEntity* e = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    if (!e)
        return 0;
    if (e->GetKind() == EntityKind::SETTLER)
    {
        const int type = e->GetType();
        if (type == SETTLER_CARRIER || type == SETTLER_DONKEY)
            return 0;
        // This test precedes the SHIFT and CONTROL tests, so for these types only ALT changes the
        // cursor.
        if (SpecialistShape(type) >= 0)
            return modifiers & ALT ? 10 : SpecialistShape(type);
        if (modifiers & ALT)
            return 10;
        if (modifiers & SHIFT)
            return 7;
        return modifiers & CONTROL ? 19 : 17;
    }
    if (e->GetKind() == EntityKind::VEHICLE || e->GetKind() == EntityKind::SHIP)
    {
        // Tested before the modifiers, so with this flag set even ALT leaves the cursor alone.
        if (e->HasStateFlags(0x4000))
            return -1;
        if (keep)
            return -1;
        const uint32_t category = e->GetStateFlags() & EntityFlag::CATEGORY_MASK;
        if (category == 8 || category == 10 || category == 11)
            return modifiers & ALT ? 10 : 17;
        return modifiers & ALT ? 10 : 32;
    }
    return keep ? -1 : 0;
}
}  // namespace

// The record pointer is kept and handed to fill on later refreshes, so it must stay valid until
// the slot is set again. A null fill switches the slot off.
void CLogic::SetRefreshA(TRefreshFill fill, void* record, uint8_t flag)
{
    m_pRefreshA = fill;
    m_pRefreshARecord = record;
    m_byRefreshAFlag = flag;
}

void CLogic::SetRefreshB(TRefreshFill fill, void* record, int32_t flag)
{
    m_pRefreshB = fill;
    m_pRefreshBRecord = record;
    m_iRefreshBFlag = flag;
}

void CLogic::CreateStartResources()
{
    if (!g_pGameType || g_pGameType->m_iStartByScript != 1)
        return;
    // Players count from 1 and slots from 0, hence slot + 1. The second bound keeps the index
    // inside the start position arrays if the player count is larger.
    for (int slot = 0; slot < g_pGameType->m_iPlayerCount && slot < CGameType::SLOTS; ++slot)
        Service<IGameScripts>().CreateStartResources(g_pGameType->m_iStartResources, g_pGameType->m_aiStartX[slot],
                                                     g_pGameType->m_aiStartY[slot], slot + 1, 0);
}

void CLogic::ProcessQueuedEvents() { GetInputProcessor().ProcessQueuedEvents(); }

void CLogic::Update()
{
    // Without a game record the steps are tested against tick 0.
    const uint32_t tick = g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0;
    for (const SGameTickStep& step : CGame::GetTickSteps())
        if (step.m_ePart == SGameTickStep::EPart::LOGIC_OBJECT && step.m_When.IsDue(tick))
            step.m_pRun();
}

void CLogic::DropSelectionOfAbsentPlayer() { GetInputProcessor().DropSelectionIfInactive(); }

void CLogic::RunDialogRefreshes()
{
    if (m_pRefreshA)
        m_pRefreshA(m_pRefreshARecord, 1, m_byRefreshAFlag);
    // Slot B keeps a 32-bit flag, but the callback takes a byte, so only the low 8 bits arrive:
    // 300 is passed as 44.
    if (m_pRefreshB)
        m_pRefreshB(m_pRefreshBRecord, 1, uint8_t(m_iRefreshBFlag));
    FillStatisticsPage();
}

void CLogic::FillStatisticsPage() const
{
    if (m_byStatisticsRefresh == 1)
        CGame::PublishGuiEvent(CSgn_Event(STATISTICS_PAGE_EVENT, 0, 0));
}

// Visits a fixed share of the map per call, about one cell in 2000, and goes on from the stored
// position next time. With width 640 that is 409600 / 2000 = 204 visits.
void CLogic::PeriodicWorldUpdate()
{
    if (!g_WorldManager.HasLayers() || !g_pGameInfoRecord)
        return;
    const int width = g_WorldManager.GetWidth();
    const int visits = width * width / CELLS_PER_VISIT;
    for (int i = 0; i < visits; ++i)
    {
        // Taken row by row, the position moves 13 cells per visit. With width 640, x runs 0, 13,
        // up to 637, then 650 wraps to 10 in the next row. Because 13 and 640 share no factor,
        // every cell is reached once before the walk repeats.
        m_iCursorX += WORLD_STEP_X;
        if (m_iCursorX >= width)
        {
            m_iCursorX -= width;
            if (++m_iCursorY >= width)
                m_iCursorY -= width;
        }
        const int x = m_iCursorX, y = m_iCursorY;
        const int cell = g_WorldManager.GetCellIndex(x, y);
        g_WorldManager.DecreaseWalkCount(cell);

        const uint8_t resource = g_WorldManager.GetResource(cell);
        const int amount = resource & 0x0F;
        // The high four bits hold the resource kind, the low four the amount. One unit of kind 0
        // may move to a random neighbour, so 0x03 beside 0x05 becomes 0x02 beside 0x06. The total
        // stays the same, and a neighbour at 0 receives nothing.
        if ((resource >> 4) == 0 && amount >= 1)
        {
            const int d = RollDirection();
            const int nx = GetNeighbourX(x, d), ny = GetNeighbourY(y, d);
            if (g_WorldManager.IsInside(nx, ny))
            {
                const int neighbour = g_WorldManager.GetCellIndex(nx, ny);
                const uint8_t other = g_WorldManager.GetResource(neighbour);
                // A full neighbour (15) takes nothing more: one more would
                // spill into the resource kind.
                if (GroundType::IsWater(g_WorldManager.GetGroundType(neighbour)) && (other >> 4) == 0 &&
                    (other & 0x0F) >= 1 && (other & 0x0F) < 15)
                {
                    g_WorldManager.SetResource(neighbour, uint8_t(other + 1));
                    g_WorldManager.SetResource(cell, uint8_t(resource - 1));
                }
            }
        }

        // One draw decides both tests below. Since the clear chance is the smaller, a draw that
        // clears a decoration also passes the grow test, so the cell can be refilled in the same
        // visit.
        const uint32_t r = GameRandomNext() >> 16;
        if (r < DECO_CLEAR_CHANCE)
        {
            const uint16_t id = g_WorldManager.GetStaticObjectId(cell);
            const IEntity* deco = id && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
            if (deco && deco->GetKind() == EntityKind::DECORATION && deco->GetType() >= FIRST_GROWING_DECO &&
                deco->GetType() <= LAST_GROWING_DECO)
                g_WorldManager.SetStaticObjectId(cell, 0);
        }
        if (r < DECO_GROW_CHANCE)
            DecoObjMgr::Get().MakeDynamicInstance(cell);
    }
}

void CLogic::UpdateCursor()
{
    IGameView& view = Service<IGameView>();
    if (!view.AcceptsInput())
        return;
    const CInputProcessor& input = GetInputProcessor();
    const int mode = input.GetInputMode();
    const int current = view.GetCursorShape();
    int shape = -1;
    // In these modes the cursor stays as it is, whatever is selected.
    if (mode == 4 || mode == 5 || mode == 6)
        return;
    if (mode == 3)
        shape = 9;
    else if (mode == 9)
        shape = 19;
    else
        shape = ShapeFor(input.GetFirstSelected(), input.GetModifiers(), current);
    if (shape >= 0 && shape != current)
        view.SetCursorShape(shape);
}

void CLogic::ChooseMusic()
{
    // Returning here also holds the battle counter still, as it is only advanced below.
    if (Service<IGameSettingsQuery>().UsesOwnMusicFolder())
        return;
    IGameView& view = Service<IGameView>();
    if (m_iBattleMusic != 0)
    {
        // The counter starts at 1 and rises once per call, so the 32nd call makes it 33 and ends
        // the battle music. StartBattleMusic during a battle sets it back to 1 and so prolongs it.
        if (++m_iBattleMusic > BATTLE_MUSIC_LENGTH)
        {
            view.ChangePlaylist(PLAYLIST_PEACE);
            m_iBattleMusic = 0;
            m_iPlaylist = PLAYLIST_PEACE;
        }
        else if (m_iPlaylist != PLAYLIST_BATTLE)
        {
            view.ChangePlaylist(PLAYLIST_BATTLE);
            m_iPlaylist = PLAYLIST_BATTLE;
        }
        return;
    }
    int x = 0, y = 0;
    if (!view.GetViewMapPosition(x, y) || !g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y))
        return;
    const int choice =
        g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::DARK_LAND) ? PLAYLIST_DARK : PLAYLIST_PEACE;
    // The playlist is changed only when the choice differs, because this runs repeatedly and
    // m_iPlaylist remembers the last request.
    if (choice != m_iPlaylist)
    {
        view.ChangePlaylist(choice);
        m_iPlaylist = choice;
    }
}
