#pragma once
// The headless event library: keeps the registered handles, delivers each
// message as ISignalry describes, and records every message it was asked
// to send (also those that no handle used or the blocking flag held back).

#include <cstddef>
#include <vector>

#include "platform/Signalry/ISignalry.h"
#include "platform/Signalry/SgnLogic.h"

class CHeadlessSignalry : public ISignalry
{
public:
    bool RegisterHandle(ISgn_Handle* handle) override;
    bool UnRegisterHandle(ISgn_Handle* handle) override;
    bool SendAMessage(const CSgn_Event& event) override;
    // True until the process is asked to stop (SIGINT or SIGTERM after the
    // first call, which starts listening for them).
    bool DispatchSystemMessages() override;

    // A logic event sent, whole: its record (without the buffer's pointer,
    // which its owner frees) and a copy of its ids.
    struct SSentLogic
    {
        CSgn_Logic m_Event;
        std::vector<uint16_t> m_Ids;
    };

    const std::vector<CSgn_Event>& GetSentMessages() const { return m_SentMessages; }
    // The logic events among the sent messages, in sending order.
    const std::vector<SSentLogic>& GetSentLogicEvents() const { return m_SentLogic; }
    void ClearSentMessages()
    {
        m_SentMessages.clear();
        m_SentLogic.clear();
    }
    std::size_t GetHandleCount() const { return m_Handles.size(); }

private:
    std::vector<ISgn_Handle*> m_Handles;  // in registration order
    std::vector<CSgn_Event> m_SentMessages;
    std::vector<SSentLogic> m_SentLogic;
};
