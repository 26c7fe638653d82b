#pragma once
// A test's recorder of the game's records and messages that watches one of
// them and hands everything it does not override on to what the slot held
// when the recorder was made: the game's own answer, a fixture's recorder or
// the named null.

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameMessages.h"

class CPassOnMessages : public IGameMessages
{
public:
    CPassOnMessages() = default;
    CPassOnMessages(const CPassOnMessages&) = default;
    // A fixture that resets its recorder by assignment keeps handing on to
    // what the slot held when the fixture made it.
    CPassOnMessages& operator=(const CPassOnMessages&) { return *this; }

    void Publish(uint32_t event, const CInfoExchange& record) override { m_pBefore->Publish(event, record); }
    void ShowWarningMessageAt(int text, int player, int x, int y) override { m_pBefore->ShowWarningMessageAt(text, player, x, y); }

private:
    IGameMessages* m_pBefore = &Service<IGameMessages>();
};
