#include "platform/Signalry/HeadlessSignalry.h"

#include <algorithm>

bool CHeadlessSignalry::RegisterHandle(ISgn_Handle* handle)
{
    if (!handle)
        return false;
    if (std::find(m_Handles.begin(), m_Handles.end(), handle) == m_Handles.end())
        m_Handles.push_back(handle);
    return true;
}

bool CHeadlessSignalry::UnRegisterHandle(ISgn_Handle* handle)
{
    const auto it = std::find(m_Handles.begin(), m_Handles.end(), handle);
    if (it == m_Handles.end())
        return false;
    m_Handles.erase(it);
    return true;
}

bool CHeadlessSignalry::SendAMessage(const CSgn_Event& event)
{
    m_SentMessages.push_back(event);
    if (m_byBlocking)
        return false;
    // A copy, so that a handle may register or unregister handles while it
    // handles the message; the change applies to the next message.
    const std::vector<ISgn_Handle*> handles = m_Handles;
    for (auto it = handles.rbegin(); it != handles.rend(); ++it)
        if ((*it)->HandleEvent(event))
            return true;
    return false;
}
