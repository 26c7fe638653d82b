/*
 * Delivers messages to the registered handles from newest to oldest and keeps a record of each one
 * before delivery starts. Logic events get a second, fuller record. The stop flag set by the
 * signal handler is shared by the whole process, so it ends dispatching for every instance.
 */
#include "platform/Signalry/HeadlessSignalry.h"

#include <algorithm>
#include <csignal>

namespace
{
// A signal handler may only touch very little; a volatile sig_atomic_t is a type it can write.
volatile std::sig_atomic_t s_iStopAsked = 0;

void AskToStop(int) { s_iStopAsked = 1; }
}  // namespace

bool CHeadlessSignalry::DispatchSystemMessages()
{
    // The static initialiser runs once, so later calls only read the flag.
    static const bool s_bListening = [] {
        std::signal(SIGINT, AskToStop);
        std::signal(SIGTERM, AskToStop);
        return true;
    }();
    return s_bListening && s_iStopAsked == 0;
}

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
    // The vector stores plain CSgn_Event objects, so a logic event loses its ids and player here;
    // the block below keeps them.
    m_SentMessages.push_back(event);
    if (const auto* logic = dynamic_cast<const CSgn_Logic*>(&event))
    {
        // The copied record shares the sender's buffer, so the ids are copied out before the
        // pointer is dropped. The byte size stays in the record.
        SSentLogic sent{*logic, {}};
        if (logic->m_pIds)
            sent.m_Ids.assign(logic->m_pIds, logic->m_pIds + logic->GetIdCount());
        sent.m_Event.m_pIds = nullptr;
        m_SentLogic.push_back(std::move(sent));
    }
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
