/*
 * One object takes the place of five game services, so that a test can read back the calls the
 * economy makes. Calls of interest are appended to public vectors in the order they arrive, and
 * the rest do nothing or return a neutral value. A few public fields work the other way and set
 * what the economy is told about script subscribers and the view. The vectors are not emptied
 * here, so a test that checks in several steps has to clear them itself.
 */
#pragma once
// Records what the economy tells the game session through its ports: the
// computer players' events, the local player's warnings and selection, the
// scripts' events, the view's map cell and the carts' passengers.

#include <tuple>
#include <utility>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/IGameScriptService.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/tests/PassOnMessages.h"
#include "WorldCore/tests/PassOnSelection.h"

class CEcoTestSession final : public CNullGameSession,
                              public CPassOnMessages,
                              public IGameScriptService,
                              public CPassOnSelection,
                              public CNullVehicleService
{
public:
    int AddEffect(EBuildingEffect, int, int) override { return 0; }
    void ShowWarningMessageAt(int text, int player, int x, int y) override { m_Warnings.push_back({text, player, x, y}); }
    void OnAIEvent(int code, int a, int b, int c) override { m_Events.push_back({code, a, b, c}); }
    void PlaceDecoration(int, int, int) override {}
    void PlaySoundAtPosition(int, int, int) override {}

    // Leaves m_Selected as it is, so once something is added the selection counts as not empty
    // until the test clears the vector.
    void RemoveFromSelection(int) override {}
    bool IsSelectionEmpty() override { return m_Selected.empty(); }
    bool IsSelectionConvertingInto(int) override { return false; }
    void AddToSelection(int id) override { m_Selected.push_back(id); }

    // Only one event id has a subscriber, 18 unless the test sets another. RaiseEvent records
    // every event, subscribed or not.
    int GetSubscriberCount(int eventId) override { return eventId == m_iSubscribedEvent ? 1 : 0; }
    void RaiseEvent(int eventId, int a, int b, int c) override { m_Scripts.push_back({eventId, a, b, c}); }
    void RaiseEvent(int eventId, int a) override { m_Scripts.push_back({eventId, a}); }

    bool GetScreenOffsets(int, int, int&, int&) override { return false; }
    // Both coordinates are written even when the result is false; only m_iViewX decides whether
    // there is a view.
    bool GetViewMapPosition(int& x, int& y) override
    {
        x = m_iViewX;
        y = m_iViewY;
        return m_iViewX >= 0;
    }

    int32_t GetBoardingPosition(int, int, int) override { return 0; }
    void AnnounceGood(int, int, int) override {}
    void CancelAnnouncedGood(int, int, int) override {}
    void ReceiveLoad(int, int, int) override {}
    void AddPassenger(int vehicle, int carrier) override { m_Passengers.push_back({vehicle, carrier}); }
    void OnPassengerArrived(int, int) override {}
    void AddConstructionGood(int, int) override {}

    // Over what the world's set-up installed.
    void Install()
    {
        TServiceSlot<IGameSession>::Install(this);
        TServiceSlot<IGameMessages>::Install(this);
        TServiceSlot<IGameSelection>::Install(this);
        TServiceSlot<IGameScriptService>::Install(this);
        TServiceSlot<IVehicleService>::Install(this);
    }

    std::vector<std::tuple<int, int, int, int>> m_Events;
    std::vector<std::tuple<int, int, int, int>> m_Warnings;
    std::vector<int> m_Selected;
    // Rows hold four numbers or two, depending on which RaiseEvent was called.
    std::vector<std::vector<int>> m_Scripts;
    int m_iSubscribedEvent = 18;
    int m_iViewX = -1;
    int m_iViewY = -1;
    std::vector<std::pair<int, int>> m_Passengers;

private:
    // Declared last, so these are destroyed before the vectors that the calls write to.
    TScopedService<IGameSession> m_GameSlot{this};
    TScopedService<IGameMessages> m_WarningSlot{this};
    TScopedService<IGameSelection> m_SelectionSlot{this};
    TScopedService<IGameScriptService> m_ScriptSlot{this};
    TScopedService<IVehicleService> m_CargoSlot{this};
};
