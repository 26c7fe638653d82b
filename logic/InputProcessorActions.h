/*
 * Declares the handlers as static functions of a struct nested in CInputProcessor, so they share
 * one signature and still reach the processor's private state through the P& they are given. They
 * keep nothing between calls themselves: what one action leaves for a later one, such as the input
 * mode, the selection or the chosen spell, lives in the processor. Command and economy handlers
 * send player commands through the processor's Send, while dialog handlers install a fill function
 * in a refresh slot. Modes work in pairs: StartWorkArea, StartTradeDestination and StartPatrol set
 * the mode, and SetWorkArea, SetTradeDestination and PatrolTo act on the click that follows and
 * end it.
 */
#pragma once
// The input processor's action handlers, by family; the transition table
// (InputProcessorTransitions.cpp) names them by number. Each takes the
// state machine's data: the interface event, or 0 for an event an action
// queued (which carries no parameters).

#include <cstdint>

#include "logic/InputProcessor.h"

class IEntity;

// The building's role fills its dialog (nothing for another entity).
void FillBuildingDialog(IEntity* entity);

// A nested struct can be defined outside its class only once that class is complete, so
// InputProcessor.h has to be included above; a forward declaration would not do.
struct CInputProcessor::SActions
{
    using P = CInputProcessor;

    // The event behind the data; an empty one for queued events.
    static const CSgn_Logic& Event(intptr_t data);

    // Mode and general (InputProcessorTransitions.cpp).
    static bool OnUnhandledEvent(P& p, intptr_t event);
    // Other handlers also call this directly with data 0, so it has to work without an event.
    static bool LeaveMode(P& p, intptr_t data);
    static bool DropSelection(P& p, intptr_t data);
    static bool NoAction(P& p, intptr_t data);
    static bool IgnoreEvent(P& p, intptr_t data);
    static bool ClearAll(P& p, intptr_t data);
    static bool ToggleRefresh(P& p, intptr_t data);
    static bool SendEvent632(P& p, intptr_t data);
    static bool SetStatisticsRefresh(P& p, intptr_t data);

    // Selection (InputProcessorSelection.cpp).
    static bool StartBoxSelection(P& p, intptr_t data);
    static bool SelectAtPosition(P& p, intptr_t data);
    static bool SelectSimilar(P& p, intptr_t data);
    static bool SelectGroup(P& p, intptr_t data);
    static bool SelectNextBuildingOfType(P& p, intptr_t data);
    static bool SelectNextVehicleOfType(P& p, intptr_t data);
    static bool JumpToNextBuildingOfType(P& p, intptr_t data);
    static bool SelectFreeSettler(P& p, intptr_t data);
    static bool CentreOnSelection(P& p, intptr_t data);
    static bool FilterByHealth(P& p, intptr_t data);

    // Commands to buildings, units and vehicles (InputProcessorCommands.cpp).
    static bool StartWorkArea(P& p, intptr_t data);
    static bool SetWorkArea(P& p, intptr_t data);
    static bool AskDestroyBuilding(P& p, intptr_t data);
    // Parameter 1 is the answer: 0 keeps the building and shows the selection's dialog again, any
    // other value sends the command.
    static bool DestroyBuilding(P& p, intptr_t data);
    static bool ToggleBuildingWork(P& p, intptr_t data);
    static bool ToggleSiteUrgent(P& p, intptr_t data);
    static bool ManFully(P& p, intptr_t data);
    static bool ChangeManning(P& p, intptr_t data);
    static bool StartTradeDestination(P& p, intptr_t data);
    static bool SetTradeDestination(P& p, intptr_t data);
    static bool SetTradeAmount(P& p, intptr_t data);
    static bool ToggleTradeRelation(P& p, intptr_t data);
    static bool CycleOfferState(P& p, intptr_t data);
    static bool SetTradeRelation(P& p, intptr_t data);
    static bool AssignGroup(P& p, intptr_t data);
    // Unpacks the event for the processor's own method of the same name: parameter 1 holds the
    // modifiers, parameter 2 the packed target.
    static bool MoveSelection(P& p, intptr_t data);
    static bool StopSelection(P& p, intptr_t data);
    static bool StartPatrol(P& p, intptr_t data);
    static bool PatrolTo(P& p, intptr_t data);
    static bool DismissSpecialists(P& p, intptr_t data);
    static bool StartSpellMode(P& p, intptr_t data);
    // Becomes a plain move while ALT is held or no spell is chosen (-1).
    static bool CastSpell(P& p, intptr_t data);
    static bool ChangeSoldierOrder(P& p, intptr_t data);
    static bool ChangeToolOrWeaponOrder(P& p, intptr_t data);
    static bool SetWeaponShares(P& p, intptr_t data);
    static bool ToggleShareProduction(P& p, intptr_t data);
    static bool SetGoodStored(P& p, intptr_t data);
    static bool ChangeVehicleOrder(P& p, intptr_t data);
    static bool MorphCart(P& p, intptr_t data);
    static bool BuildVillage(P& p, intptr_t data);
    static bool UnloadCart(P& p, intptr_t data);
    static bool VehicleCommand(P& p, intptr_t data);
    static bool OrderAmmunition(P& p, intptr_t data);
    // Sends one command per selected id, where MoveSelection and AssignGroup send the whole list
    // with one.
    static bool DestroyVehicles(P& p, intptr_t data);
    static bool CancelVehicleBuild(P& p, intptr_t data);

    // Economy (InputProcessorEconomy.cpp).
    static bool ChangeSettlerProduction(P& p, intptr_t data);
    static bool ChangeTransportPriority(P& p, intptr_t data);
    static bool ApplyGoodDistribution(P& p, intptr_t data);
    static bool ChangeSpecialistOrder(P& p, intptr_t data);

    // Dialogs and side bars (InputProcessorDialogs.cpp).
    static bool ShowBuildingMenu(P& p, intptr_t data);
    // Sends GUI event 608 and empties slot A before it installs its own fill there.
    static bool ShowVehicleInfo(P& p, intptr_t data);
    static bool ShowSettlerStatistic(P& p, intptr_t data);
    static bool ShowFreeCarriers(P& p, intptr_t data);
    static bool ShowSettlerProduction(P& p, intptr_t data);
    // The pages use refresh slot A and the side bars slot B, so opening a side bar does not
    // replace the page's fill.
    static bool ShowGoodsStatistic(P& p, intptr_t data);
    static bool ShowTransportPriority(P& p, intptr_t data);
    static bool ShowGoodDistribution(P& p, intptr_t data);
    static bool ShowTeamScore(P& p, intptr_t data);
    static bool ShowMagicSideBar(P& p, intptr_t data);
    static bool ShowGroupSideBar(P& p, intptr_t data);
    static bool ShowAddSoldierSideBar(P& p, intptr_t data);
    static bool ShowAddToolSideBar(P& p, intptr_t data);
    static bool ShowWeaponSideBar(P& p, intptr_t data);
    static bool ShowPortGoodsOutBar(P& p, intptr_t data);
    static bool ShowPortGoodsTradeBar(P& p, intptr_t data);
    static bool ShowStorageSideBar(P& p, intptr_t data);
    static bool ShowEyeCatcherBar(P& p, intptr_t data);
    static bool ShowAddVehicleBar(P& p, intptr_t data);
    // Clears slot B only; a fill in slot A stays installed.
    static bool CloseSideBar(P& p, intptr_t data);

    // Placement (InputProcessorPlacement.cpp).
    static bool StartPlacement(P& p, intptr_t data);
    static bool PlaceBuilding(P& p, intptr_t data);
};
