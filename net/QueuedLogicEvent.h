#pragma once
// A player command while the lock-step queue holds it: the record with its
// id buffer, owned. Moving hands the buffer on; whatever is still held when
// the entry goes is freed with it, so a command the queue drops (a past
// tick, a released column, the queue's end) frees its ids exactly once.

#include "platform/Signalry/SgnLogic.h"

#include <utility>

class CQueuedLogicEvent
{
public:
    // Takes the command's buffer: the caller's record keeps no pointer.
    explicit CQueuedLogicEvent(CSgn_Logic& command) : m_Command(command)
    {
        command.m_pIds = nullptr;
        command.m_uIdBytes = 0;
    }
    CQueuedLogicEvent(CQueuedLogicEvent&& other) noexcept : m_Command(other.m_Command) { other.Forget(); }
    CQueuedLogicEvent& operator=(CQueuedLogicEvent&& other) noexcept
    {
        if (this != &other)
        {
            m_Command.FreeIds();
            m_Command = other.m_Command;
            other.Forget();
        }
        return *this;
    }
    CQueuedLogicEvent(const CQueuedLogicEvent&) = delete;
    CQueuedLogicEvent& operator=(const CQueuedLogicEvent&) = delete;
    ~CQueuedLogicEvent() { m_Command.FreeIds(); }

    const CSgn_Logic& Get() const { return m_Command; }
    // The command with its buffer; this entry holds none afterwards.
    CSgn_Logic Release()
    {
        CSgn_Logic command = m_Command;
        Forget();
        return command;
    }

private:
    void Forget()
    {
        m_Command.m_pIds = nullptr;
        m_Command.m_uIdBytes = 0;
    }

    CSgn_Logic m_Command;
};
