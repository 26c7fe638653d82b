#pragma once
// The headless event library: keeps the registered handles, delivers each
// message as ISignalry describes, and records every message it was asked
// to send (also those that no handle used or the blocking flag held back).

#include <cstddef>
#include <vector>

#include "platform/Signalry/ISignalry.h"

class CHeadlessSignalry : public ISignalry
{
public:
    bool RegisterHandle(ISgn_Handle* handle) override;
    bool UnRegisterHandle(ISgn_Handle* handle) override;
    bool SendAMessage(const CSgn_Event& event) override;

    const std::vector<CSgn_Event>& GetSentMessages() const { return m_SentMessages; }
    void ClearSentMessages() { m_SentMessages.clear(); }
    std::size_t GetHandleCount() const { return m_Handles.size(); }

private:
    std::vector<ISgn_Handle*> m_Handles;  // in registration order
    std::vector<CSgn_Event> m_SentMessages;
};
