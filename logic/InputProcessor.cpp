/*
 * Once a tick ProcessQueuedEvents finishes a waiting box, runs the placement step and then drains
 * the logic ring, so events from the ring already meet the new selection. Player commands leave
 * for the executor there; interface events go through HandleEvent into the state machine, which
 * calls back into RunStateAction by action number. The selection is held twice, as ids in
 * m_Selection and as state flags on the entities, and the selection methods keep both in step. Ids
 * may outlive their entities, so each use looks the entity up again and copes with null.
 */
#include "logic/InputProcessor.h"

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerRole.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/Entity.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SelectionCategory.h"
#include "WorldCore/WorldManager.h"
#include "logic/InputProcessorActions.h"
#include "logic/Logic.h"
#include "logic/LogicRingBuffer.h"
#include "logic/IGameView.h"
#include "logic/NetInputProcessor.h"
#include "logic/PlayerCommand.h"
#include "logic/PlayerManager.h"
#include "platform/Lumenforge/ILumenforge.h"
#include "platform/Signalry/ISignalry.h"

namespace
{
constexpr int32_t SELECT_SIMILAR_EVENT = 426;
constexpr int32_t CLICK_EVENT = 477;
constexpr int32_t SCROLL_EVENT = 479;
constexpr int32_t SELECTION_ADDED_EVENT = 484;
constexpr uint32_t SELECTION_GONE_EVENT = 603;
constexpr uint32_t MOVE_VIEW_EVENT = 19;
constexpr uint32_t CATEGORY_CLASS_MASK = 0xFF0000;
constexpr uint32_t CATEGORY_MATCH_MASK = 0xFFFF00;
constexpr uint32_t BUILDING_CATEGORY = 0x10000;

IEntity* LookUp(int id)
{
    return IsValidEntityId(id) && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

// A building's role is told when the building is selected or let go.
void TellSelectionHook(IEntity& entity)
{
    if (CBuilding* building = dynamic_cast<CBuilding*>(&entity))
        if (IBuildingRole* role = building->GetRole())
            role->UpdateSelectionDisplay();
}
}  // namespace

// Does nothing for null or for an entity that is not a building, since the cast then yields null;
// callers pass a look-up's result unchecked.
void FillBuildingDialog(IEntity* entity)
{
    if (CBuilding* building = dynamic_cast<CBuilding*>(entity))
        if (IBuildingRole* role = building->GetRole())
            role->FillDialogInfo(*building, false);
}

CInputProcessor::CInputProcessor()
{
    // The table is filled once here; Reset replaces the state machine but leaves the actions
    // installed.
    FillActionTable();
    m_Selection.reserve(128);
    m_Box.m_Selection.reserve(256);
    Reset();
}

CInputProcessor& GetInputProcessor()
{
    static CInputProcessor s_InputProcessor;
    return s_InputProcessor;
}

void CInputProcessor::Reset()
{
    m_pStateMachine.reset();
    BuildTransitions();
    // Only the list is emptied: no entity flag is cleared and no role is told, unlike in
    // ClearSelection, which serves a running game.
    m_Selection.clear();
    m_Box.Reset();
    m_bBoxPending = false;
    m_bBoxPendingWithoutDialog = false;
    m_iInputMode = MODE_NORMAL;
    m_iSpell = -1;
    m_iSavedCursorMark = 0;
    m_iModifiers = 0;
    m_aiNextBuilding.fill(0);
    m_Marks.clear();
    m_iMarksWidth = 0;
    m_pWorkAreaMarks.reset();
    m_iCursorCellX = m_iCursorCellY = -1;
    m_iPlacementTicks = m_iMarkingPass = m_iRefreshPass = 0;
    m_bGhostVisible = false;
    // A new game's pages count over the whole land until the button says otherwise.
    m_byRefreshFlag = 0;
}

void CInputProcessor::BuildTransitions()
{
    m_pStateMachine = std::make_unique<CStateMachine>(this, TRANSITION_CAPACITY, 0);
    AddTransitions(*m_pStateMachine);
}

int CInputProcessor::GetState() const { return m_pStateMachine ? m_pStateMachine->GetState() : 0; }

// Slot 0 is called without a null check, so FillActionTable has to fill it; RunStateAction tests
// its slot and answers false for an empty one.
bool CInputProcessor::HandleDefaultEvent(int32_t event) { return m_pActions[0](*this, event); }

bool CInputProcessor::RunStateAction(int32_t action, intptr_t data)
{
    if (action < 0 || action >= ACTION_SLOTS || !m_pActions[size_t(action)])
        return false;
    return m_pActions[size_t(action)](*this, data);
}

bool CInputProcessor::HandleEvent(const CSgn_Logic& event)
{
    // Other events leave the modifiers of the last mouse event standing, so later actions still
    // read those.
    if (event.m_uType == CLICK_EVENT || event.m_uType == SELECT_SIMILAR_EVENT || event.m_uType == 480)
        m_iModifiers = event.m_iParam1 & (SHIFT | CONTROL | ALT);
    // The machine gets the event's address as a plain number, good only during this call; events
    // from QueueEvent carry 0 instead, so their data must not be used as a pointer.
    return m_pStateMachine->HandleEvent(int32_t(event.m_uType), reinterpret_cast<intptr_t>(&event));
}

void CInputProcessor::QueueEvent(int32_t event) { m_pStateMachine->QueueEvent(event, 0); }

void CInputProcessor::ProcessQueuedEvents()
{
    if (m_bBoxPendingWithoutDialog)
    {
        FinishBoxSelection();
        m_bBoxPendingWithoutDialog = false;
    }
    else if (m_bBoxPending)
    {
        FinishBoxSelection();
    }
    PlacementStep();
    if (!g_pLogicRingBuffer)
        return;
    // The ring is tested again each round, so whatever is filed into it during the loop is handled
    // in the same pass.
    while (g_pLogicRingBuffer->NotEmpty())
    {
        CSgn_Logic event = g_pLogicRingBuffer->Pop();
        if (event.m_uType >= PlayerCommand::FIRST && event.m_uType <= PlayerCommand::LAST)
        {
            GetNetInputProcessor().ExecuteCommand(event);
            continue;
        }
        // Interface events carry no ids; whatever one carries goes with it.
        event.FreeIds();
        if (event.m_uType == SCROLL_EVENT)
            continue;
        // A click with Shift (0x04) or Alt (0x10) turns from 477 into 426, while Control alone
        // (0x08) stays a plain click. HandleEvent reads the modifiers from either type.
        if (event.m_uType == CLICK_EVENT && (event.m_iParam1 & (ALT | SHIFT)))
            event.m_uType = SELECT_SIMILAR_EVENT;
        HandleEvent(event);
    }
}

void CInputProcessor::DropSelectionIfInactive()
{
    if (m_Selection.empty() || g_cPlayerManager.IsPlayer(g_cPlayerManager.GetLocalPlayer()))
        return;
    ClearSelection();
    SActions::LeaveMode(*this, 0);
    SendGuiEvent(SELECTION_GONE_EVENT);
}

void CInputProcessor::FinishBoxSelection()
{
    // The view collects the candidates while it draws; until a frame is
    // drawn the box waits.
    if (!g_pGameInfoRecord || !g_pGameInfoRecord->m_byFrameDrawn)
        return;
    uint32_t filter = m_Box.m_uFilter;
    // Without a given filter the highest class among the candidates wins, and within it the first
    // one met. Candidates 0x10000, 0x20100 and 0x20200 give 0x10000, then 0x20100; the third has
    // the same class and changes nothing, so the loop below skips it.
    if (filter == 0)
    {
        for (uint16_t id : m_Box.m_Selection)
        {
            const uint32_t category = GetSelectionCategory(id);
            if ((category & CATEGORY_CLASS_MASK) > (filter & CATEGORY_CLASS_MASK))
                filter = category & CATEGORY_MATCH_MASK;
        }
    }
    // A box that found only buildings leaves an existing selection as it is.
    if (filter != BUILDING_CATEGORY || m_Selection.empty())
    {
        for (uint16_t id : m_Box.m_Selection)
        {
            if (m_Selection.size() >= MAX_SELECTION)
                break;
            IEntity* entity = LookUp(id);
            if (!entity || IsSelected(id) || ((GetSelectionCategory(id) ^ filter) & CATEGORY_MATCH_MASK) != 0)
                continue;
            AddToSelection(id);
            // At most one building is taken from a box.
            if (entity->GetKind() == EntityKind::BUILDING)
                break;
        }
    }
    if (!m_bBoxPendingWithoutDialog)
    {
        if (m_Selection.empty())
            DropSelection();
        ShowSelectionDialog();
    }
    m_Box.m_Selection.clear();
    m_bBoxPending = false;
    m_bBoxPendingWithoutDialog = false;
    m_Box.m_uFilter = 0;
    m_Box.m_iMode = 0;
    m_Box.m_bActive = false;
}

uint32_t CInputProcessor::GetSelectionCategory(int id)
{
    if (id < 1)
        return 0;
    return ::GetSelectionCategory(LookUp(id));
}

bool CInputProcessor::IsSelected(int id) const
{
    return std::find(m_Selection.begin(), m_Selection.end(), uint16_t(id)) != m_Selection.end();
}

// Checks neither the limit nor duplicates, which is left to the caller; unlike AddToSelection it
// queues no event.
void CInputProcessor::AppendSelected(IEntity& entity, uint32_t mark)
{
    m_Selection.push_back(entity.GetId());
    entity.SetStateFlags(mark);
    TellSelectionHook(entity);
}

void CInputProcessor::AddToSelection(int id)
{
    // A full list, an id below 1 or a vanished entity is ignored silently.
    IEntity* entity = id >= 1 && m_Selection.size() < MAX_SELECTION ? LookUp(id) : nullptr;
    if (!entity)
        return;
    m_Selection.push_back(uint16_t(id));
    QueueEvent(SELECTION_ADDED_EVENT);
    entity->SetStateFlags(entity->HasStateFlags(EntityFlag::BOX_SELECTABLE) ? EntityFlag::SELECTED_A
                                                                            : EntityFlag::SELECTED_B);
}

void CInputProcessor::RemoveFromSelection(int id)
{
    if (IEntity* entity = LookUp(id))
        entity->ClearStateFlags(EntityFlag::SELECTED);
    // The id is erased even when its entity is already gone.
    const auto it = std::find(m_Selection.begin(), m_Selection.end(), uint16_t(id));
    if (it == m_Selection.end())
        return;
    m_Selection.erase(it);
    // Losing the last unit also ends the input mode and reports the empty selection to the
    // interface.
    if (m_Selection.empty())
    {
        SActions::LeaveMode(*this, 0);
        DropSelection();
    }
}

bool CInputProcessor::IsSelectionConvertingInto(int settlerType)
{
    if (m_Selection.empty())
        return false;
    for (const uint16_t id : m_Selection)
    {
        const CSettler* settler = SettlerWorld::LookUpSettler(id);
        if (!settler || settler->GetType() != SETTLER_CARRIER || !settler->GetRole() ||
            settler->GetRole()->GetConversionType() != settlerType)
            return false;
    }
    return true;
}

void CInputProcessor::ClearSelection()
{
    for (uint16_t id : m_Selection)
    {
        IEntity* entity = LookUp(id);
        if (!entity)
            continue;
        entity->ClearStateFlags(EntityFlag::SELECTED);
        TellSelectionHook(*entity);
    }
    m_Selection.clear();
}

void CInputProcessor::DropSelection()
{
    // The clean-up runs first because it refills the dialog of the first selected building, which
    // needs the list still intact.
    LeaveModeCleanUp();
    ClearSelection();
    SendGuiEvent(SELECTION_GONE_EVENT);
}

void CInputProcessor::LeaveModeCleanUp()
{
    m_iInputMode = MODE_NORMAL;
    FillBuildingDialog(LookUp(GetFirstSelected()));
    // Null takes the installed side bar fill out, so the logic stops refreshing it.
    if (g_pLogic)
        g_pLogic->SetRefreshB(nullptr, nullptr, 0);
    SetCursorShape(0);
    if (g_pLumenforge)
        g_pLumenforge->EnableIconLayer(false);
    ClearPlacementMarks();
    if (m_pWorkAreaMarks)
        m_pWorkAreaMarks->ClearAll();
    HideGhost();
}

void CInputProcessor::SendGuiEvent(uint32_t type, int32_t first, int32_t second) const
{
    if (g_pSignalry)
        g_pSignalry->SendAMessage(CSgn_Event(type, first, second));
}

// The event carries y first and x second.
void CInputProcessor::MoveViewTo(int x, int y) const { SendGuiEvent(MOVE_VIEW_EVENT, y, x); }

void CInputProcessor::SetCursorShape(int shape) { Service<IGameView>().SetCursorShape(shape); }

bool CInputProcessor::GetViewMapPosition(int& x, int& y) const
{
    if (!g_pLumenforge || !g_WorldManager.HasLayers())
        return false;
    const uint32_t point =
        g_pLumenforge->GetClosestMapPoint(g_pLumenforge->GetOutputWidth() / 2, g_pLumenforge->GetOutputHeight() / 2);
    // The point packs x in the low and y in the high 16 bits: 0x00280032 is x 50, y 40. A point of
    // 0 counts as no cell, and x and y are written even when the answer is then false.
    x = int(point & 0xFFFF);
    y = int(point >> 16);
    return g_WorldManager.IsInside(x, y) && point != 0;
}
