#pragma once
// The base of an event-driven handler: a table of action slots that a
// derived class fills, and the state machine whose transitions name them.

#include <cstdint>
#include <memory>

#include "BaseLib/StateMachine.h"

class CInputProcessor;

class IEventHandler : public IStateMachineOwner
{
public:
    static constexpr int ACTION_SLOTS = 375;
    // An action takes the handler and the event's data (for slot 0 the
    // event number) and answers the state machine.
    using TAction = bool (*)(CInputProcessor&, intptr_t);

    IEventHandler() : m_pActions(std::make_unique<TAction[]>(ACTION_SLOTS)) {}
    IEventHandler(const IEventHandler&) = delete;
    IEventHandler& operator=(const IEventHandler&) = delete;
    ~IEventHandler() override = default;

    virtual void FillActionTable() = 0;

protected:
    std::unique_ptr<TAction[]> m_pActions;
    std::unique_ptr<CStateMachine> m_pStateMachine;
};
