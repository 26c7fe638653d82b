#pragma once
// What the game set-up asks of the network session: whether a player's
// machine is this one, and the session's current delay. The network layer
// implements it; without a session the null answers and the local machine
// is the address 127.0.0.1.

#include <cstdint>

class INetSessionQuery
{
public:
    // 127.0.0.1 in network byte order, as the descriptions store addresses.
    static constexpr uint32_t LOCAL_HOST = 0x0100007Fu;

    virtual ~INetSessionQuery() = default;

    // The network object exists (in a game without network too, as a local session).
    virtual bool HasNetworkObject() const = 0;
    virtual bool HasSession() const = 0;
    // True when the player at this address sits at this machine.
    virtual bool IsPeerConnected(uint32_t address) const = 0;
    // Milliseconds of lock-step delay.
    virtual int32_t GetTimeDelay() const = 0;

    static INetSessionQuery& Null();
};

// The session's answer, or without a session: the address is 127.0.0.1.
bool IsLocalMachineAddress(uint32_t address);
