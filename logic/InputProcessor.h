#pragma once
// The local player's input: turns the interface events of this machine
// into selections, input modes and player commands. Once a tick it empties
// the logic ring: commands go to the executor, interface events drive the
// state machine whose transitions name the actions. Everything here is this
// machine's own: the selection, the mode, the placement marks and the ghost
// are never saved, never hashed, and change nothing synchronised; only the
// commands the actions send reach the world (through the logic ring).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Units/Building/BuildingMgr.h"
#include "WorldCore/BoxSelectionState.h"
#include "WorldCore/SparseMap.h"
#include "logic/IEventHandler.h"
#include "platform/Signalry/SgnLogic.h"

class IEntity;

class CInputProcessor final : public IEventHandler
{
public:
    static constexpr int MAX_SELECTION = 100;
    static constexpr int TRANSITION_CAPACITY = 1500;
    static constexpr int BUILDING_TYPES = BuildingType::COUNT;
    static constexpr int GOOD_DISTRIBUTION_TYPES = 5;

    // Input modes; the cursor update reads them.
    enum EMode : int32_t
    {
        MODE_NORMAL = 0,
        MODE_WORK_AREA = 3,
        MODE_PLACEMENT_START = 4,
        MODE_PLACEMENT_MARKING = 5,
        MODE_PLACEMENT_MARKED = 6,
        MODE_TRADE_DESTINATION = 7,
        MODE_PATROL = 9,
    };

    // Modifier bits of a mouse event's first parameter.
    static constexpr int32_t SHIFT = 0x04;
    static constexpr int32_t CONTROL = 0x08;
    static constexpr int32_t ALT = 0x10;

    CInputProcessor();
    ~CInputProcessor() override = default;

    // At every game start: a new state machine in state 0, empty lists.
    void Reset();
    void FillActionTable() override;
    // The 138 transitions of the input states into a machine.
    static void AddTransitions(CStateMachine& machine);
    // The interface events some state takes, ascending.
    static std::vector<int> GetHandledEvents();

    // The tick's input step: a pending box, the placement step, then every
    // event waiting in the logic ring.
    void ProcessQueuedEvents();
    // The local player's slot went inactive: selection and mode dropped.
    void DropSelectionIfInactive();
    // One interface event into the state machine (as the ring hands it).
    bool HandleEvent(const CSgn_Logic& event);

    int GetState() const;

    // Selection list.
    void AddToSelection(int id);
    void RemoveFromSelection(int id);
    bool IsSelectionEmpty() const { return m_Selection.empty(); }
    // Whether every selected unit is a carrier converting into the type
    // (the economy then adds the next one it sends).
    bool IsSelectionConvertingInto(int settlerType);
    void ClearSelection();
    void DropSelection();
    void ShowSelectionDialog();
    static uint32_t GetSelectionCategory(int id);
    const std::vector<uint16_t>& GetSelection() const { return m_Selection; }

    // The entity the local player clicked at the cell, 0 for none.
    int PickEntityAt(int x, int y) const;
    // The local player's economy sector nearest the view, 0 for none.
    int FindViewSector() const;
    // The good-distribution dialog's shares, as it writes them, for the
    // good it was opened for.
    void SetGoodDistributionShares(std::span<const int32_t> shares);
    int32_t GetGoodDistributionGood() const { return m_GoodDistribution.m_iGood; }
    // New shares clamped to 0..100 and completed to 100 over the types
    // that have a share (see ApplyGoodDistribution).
    static void SpreadShares(std::span<int32_t> shares);

    int GetInputMode() const { return m_iInputMode; }
    // The first selected entity id, 0 with an empty selection.
    int GetFirstSelected() const { return m_Selection.empty() ? 0 : m_Selection.front(); }
    // Of the last mouse event: 16 Alt, 4 Shift, 8 Control.
    int GetModifiers() const { return m_iModifiers; }
    // The map cell at the middle of the view; false when it shows none.
    bool GetViewMapPosition(int& x, int& y) const;

    // The candidates a drawn unit joins while a box waits.
    SBoxSelectionState* GetBox() { return m_bBoxPending ? &m_Box : nullptr; }

    // The placement mark this machine shows at a cell (10..17 a place,
    // 74 a mine's place, 18..25 and 75 under the cursor, 0 none); kept
    // apart from the saved icon layer.
    int GetPlacementMark(int x, int y) const;
    // The working area's rings this machine shows, apart from the saved
    // icon layer; null before the first.
    const CHelperObjMap* GetWorkAreaMarks() const { return m_pWorkAreaMarks.get(); }
    // Where the mouse points, in screen pixels (the window tells).
    void SetMouseScreenPosition(int x, int y)
    {
        m_iMouseX = x;
        m_iMouseY = y;
    }
    int32_t GetLastGroup() const { return m_iLastGroup; }
    // The placement ghost the view draws: the building type (a port's or
    // shipyard's fitting variant) at the cell under the cursor.
    bool IsGhostVisible() const { return m_bGhostVisible; }
    int GetGhostType() const { return m_iGhostType; }
    int GetGhostX() const { return m_iGhostX; }
    int GetGhostY() const { return m_iGhostY; }
    bool IsBoxPending() const { return m_bBoxPending; }

    // IStateMachineOwner.
    bool HandleDefaultEvent(int32_t event) override;
    bool RunStateAction(int32_t action, intptr_t data) override;

    // The placement step (every tick).
    void PlacementStep();

    // Actions, by number; each takes the event (slot 0: the event number).
    struct SActions;
    friend struct SActions;

private:
    // The dialog fills the actions install in the logic's refresh slots.
    enum class EFill
    {
        SETTLER_STATISTIC,
        FREE_CARRIERS,
        SETTLER_PRODUCTION,
        SOLDIERS,
        SPECIALISTS,
        GROUP_SIDE_BAR,
        MAGIC_SIDE_BAR,
        VEHICLES,
        // The selected building's side bars and the eye-catcher bar.
        ADD_SOLDIER_SIDE_BAR,
        ADD_TOOL_SIDE_BAR,
        WEAPON_SIDE_BAR,
        STORAGE_SIDE_BAR,
        ADD_VEHICLE_BAR,
        EYECATCHER_BAR,
        BUILDING_MENU,
        PORT_GOODS_OUT_BAR,
        PORT_GOODS_TRADE_BAR,
        GOODS_STATISTIC,
        TRANSPORT_PRIORITY,
        GOOD_DISTRIBUTION,
    };
    // Fills once (mode 0) and installs the fill for the logic's refresh.
    void InstallRefreshA(EFill fill, uint8_t flag);
    // A building's side bar shows the building given (the selected one).
    void InstallRefreshB(EFill fill, int building = 0);
    // A cart's, ferry's or transport ship's own dialog record.
    static void PublishVehicleInfo(IEntity* entity);

    void BuildTransitions();
    void FinishBoxSelection();
    void LeaveModeCleanUp();
    // Appends and marks an entity (the selection's marks by the flag it
    // has), telling a building's role.
    void AppendSelected(IEntity& entity, uint32_t mark);
    bool IsSelected(int id) const;
    void QueueEvent(int32_t event);
    void SendGuiEvent(uint32_t type, int32_t first = 0, int32_t second = 0) const;
    void MoveViewTo(int x, int y) const;
    // Sends command type for the local player; ids go along when given.
    void Send(uint32_t type, int32_t first, int32_t second, const uint16_t* ids = nullptr, size_t count = 0) const;
    // False when the selection cannot move and was dropped.
    bool MoveSelection(int32_t modifiers, int32_t target);
    void SelectSimilarAround(int x, int y);
    int NextBuildingOfType(int type);
    void SetBoxFromView();

    // Placement.
    void EnsureMarkLayer();
    void TakeVisibleRectangle();
    bool MarkPlacementCells(bool restart);
    void RefreshPlacementCells();
    void UpdatePlacementCursor();
    int PlacementMark(int x, int y);
    void SetMark(int x, int y, int mark);
    void ClearPlacementMarks();
    template <class TVisit>
    void ForEachTerritoryCell(int y, int left, int right, TVisit visit) const;
    void HideGhost() { m_bGhostVisible = false; }
    static void SetCursorShape(int shape);

    int32_t m_iBuildingType = 0;
    int32_t m_iSpell = -1;
    int32_t m_iLastGroup = 0;
    int32_t m_iSavedCursorMark = 0;
    bool m_bBoxPendingWithoutDialog = false;
    int32_t m_iInputMode = MODE_NORMAL;
    // The box's rectangle, filter, mode and candidates.
    SBoxSelectionState m_Box;
    uint8_t m_byRefreshFlag = 0;
    bool m_bBoxPending = false;
    int32_t m_iModifiers = 0;

    std::vector<uint16_t> m_Selection;
    // "Next building of type" cycles here, not in the building manager's
    // saved cursor.
    std::array<int32_t, BUILDING_TYPES> m_aiNextBuilding{};

    // Placement: the local marks layer and the passes over it.
    std::vector<uint8_t> m_Marks;
    int m_iMarksWidth = 0;
    CBuildingMgr::SLevelScratch m_LevelScratch;
    std::unique_ptr<CHelperObjMap> m_pWorkAreaMarks;
    int m_iMouseX = 0;
    int m_iMouseY = 0;
    int m_iCursorCellX = -1;
    int m_iCursorCellY = -1;
    int m_iPlacementTicks = 0;
    int m_iMarkingPass = 0;
    int m_iRefreshPass = 0;
    int m_aiVisible[4] = {};  // left, top, right, bottom (right and bottom excluded)
    bool m_bGhostVisible = false;
    int m_iGhostX = 0;
    int m_iGhostY = 0;
    int m_iGhostType = 0;

    // What the good-distribution dialog shows and writes.
    struct SGoodDistribution
    {
        int32_t m_iGood = 0;
        int32_t m_iCount = 0;
        std::array<int32_t, GOOD_DISTRIBUTION_TYPES> m_aiShares{};
    } m_GoodDistribution;

    // Similar selection.
    int m_iWalkArea = 0;
    bool m_bWideSearch = false;
};

// The program's one input processor.
CInputProcessor& GetInputProcessor();
