#pragma once
// The network session as the game set-up asks it: whether an address is
// this machine's, and the lock-step delay. The facade installs it while it
// lives; without a transport only 127.0.0.1 is this machine.

#include "WorldCore/INetSessionQuery.h"

class CNetGame;

class CNetSessionQuery final : public INetSessionQuery
{
public:
    explicit CNetSessionQuery(CNetGame& game) : m_Game(game) {}

    bool HasNetworkObject() const override { return true; }
    bool HasSession() const override;
    bool IsPeerConnected(uint32_t address) const override;
    // With network the lead time, else 0.
    int32_t GetTimeDelay() const override;

private:
    CNetGame& m_Game;
};
