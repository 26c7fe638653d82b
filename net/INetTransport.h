#pragma once
// The transport as the session holds it: datagrams to and from the other
// machines, made reliable on request. Addresses are IPv4 in network byte
// order; the port is in host byte order.

#include <cstdint>
#include <string>

class INetTransport
{
public:
    // (Destroying the transport closes its link's use and forgets every
    // pending datagram.)
    virtual ~INetTransport() = default;
    virtual bool HasError() const = 0;
    virtual std::string GetErrorText() const = 0;
    virtual std::string GetLocalAddressText() const = 0;
    virtual uint32_t GetLocalAddress() const = 0;
    // Repeats what waits too long for its acknowledgement; false on a
    // sending error.
    virtual bool ResendUnacknowledged() = 0;
    // -1: any; the link is index 0.
    virtual bool PollReadable(int index) = 0;
    // One datagram: a payload for the session (valid until the next call),
    // or none (an acknowledgement, a repeat, a damaged datagram, nothing
    // waiting). False on a link error.
    virtual bool Receive(const uint8_t*& payload, int32_t& length) = 0;
    // False when the datagram was not sent: a link error (the error is
    // set), a payload above 1023 bytes, or a reliable one to a machine that
    // has 512 waiting for their acknowledgement (the caller tries again
    // later; IsWaitingFor tells).
    virtual bool Send(uint32_t address, uint16_t port, const uint8_t* data, int32_t length, bool acknowledgeWanted,
                      bool compress) = 0;
    virtual uint32_t GetLastSenderAddress() const = 0;
    virtual int32_t GetLastPayloadLength() const = 0;
    virtual std::string AddressToText(uint32_t address) const = 0;
    // A counter that starts at 0 and nothing changes.
    virtual int32_t GetCounter() const = 0;
    virtual void DropPendingTo(uint32_t address) = 0;
    virtual void ClearPending() = 0;
    virtual bool IsLocalAddress(uint32_t address) const = 0;
    // All bits set for a text that is no dotted address.
    virtual uint32_t TextToAddress(const char* text) const = 0;
};
