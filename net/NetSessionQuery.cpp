/*
 * Each answer is worked out anew from the game object and the net configuration, so nothing is
 * cached and the results follow the session as it comes and goes.
 */
#include "net/NetSessionQuery.h"

#include "net/NetConfig.h"
#include "net/NetGame.h"

bool CNetSessionQuery::HasSession() const { return m_Game.GetSession() != nullptr; }

bool CNetSessionQuery::IsPeerConnected(uint32_t address) const
{
    CNetSession* session = m_Game.GetSession();
    if (session && session->GetTransport())
        return session->GetTransport()->IsLocalAddress(address);
    return address == LOCAL_HOST;
}

int32_t CNetSessionQuery::GetTimeDelay() const { return m_Game.IsNetworkGame() ? GetNetConfig().m_iLeadTime : 0; }
