#pragma once
// The datagram transport over a link: a 4-byte header before each payload
// (acknowledge wanted, acknowledgement, sequence number, unpacked and sent
// length), a payload packed when that makes it fit, and reliability by
// acknowledgement and repetition.
//
// Header word, little-endian: bit 0 acknowledge wanted, bit 1 an
// acknowledgement (2 bytes in all), bits 2-11 the sequence number, bits
// 12-21 the unpacked length (0: not packed), bits 22-31 the sent length.
//
// Everything received comes from another machine: only an acknowledgement
// of exactly 2 bytes, or a datagram of 6 bytes or more, untruncated, whose
// sent length is what arrived and whose packed payload unpacks to exactly
// its unpacked length using every byte, is taken; the rest is dropped and
// counted. Reliable sequence numbers count per destination; a repeat of a
// reliable datagram is acknowledged again and handed on once; an
// acknowledgement counts only from the packet's destination; a packet
// unacknowledged for 120 s is given up.

#include "net/INetTransport.h"
#include "net/IDatagramLink.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <list>
#include <utility>
#include <map>
#include <memory>
#include <vector>

struct SNetConfig;

struct SLocalAddress
{
    uint32_t m_uAddress = 0;
    std::string m_Text;
};

// A reliable datagram waiting for its acknowledgement.
struct SPendingPacket
{
    uint32_t m_uFirstSendTime = 0;
    uint32_t m_uSendTime = 0;
    uint32_t m_uResendCount = 0;
    uint32_t m_uAddress = 0;
    uint16_t m_uPort = 0;
    uint32_t m_uHeader = 0;
    std::vector<uint8_t> m_Payload;
    // The session message's id, for the trace of a repeat.
    uint16_t m_uMessageId = 0;
};

// What happened to the transport that the session may want to know.
struct STransportEvent
{
    enum EKind
    {
        GIVEN_UP,  // a reliable packet was never acknowledged
    };
    EKind m_eKind = GIVEN_UP;
    uint32_t m_uAddress = 0;
    uint16_t m_uSequence = 0;
};

class CSocketTransport final : public INetTransport
{
public:
    static constexpr uint32_t MAX_PAYLOAD = 1023;
    static constexpr uint32_t MAX_IN_FLIGHT = 512;
    static constexpr uint32_t GIVE_UP_MS = 120000;
    static constexpr uint32_t NO_ADDRESS = 0xFFFFFFFFu;

    CSocketTransport(IDatagramLink& link, const SNetConfig& config);
    ~CSocketTransport() override;

    bool HasError() const override { return m_byError != 0; }
    std::string GetErrorText() const override { return m_ErrorText; }
    std::string GetLocalAddressText() const override { return m_Primary.m_Text; }
    uint32_t GetLocalAddress() const override { return m_Primary.m_uAddress; }
    bool ResendUnacknowledged() override;
    bool PollReadable(int index) override;
    bool Receive(const uint8_t*& payload, int32_t& length) override;
    bool Send(uint32_t address, uint16_t port, const uint8_t* data, int32_t length, bool acknowledgeWanted,
              bool compress) override;
    uint32_t GetLastSenderAddress() const override { return m_uLastSender; }
    int32_t GetLastPayloadLength() const override { return m_iLastLength; }
    std::string AddressToText(uint32_t address) const override;
    int32_t GetCounter() const override { return 0; }
    void DropPendingTo(uint32_t address) override;
    void ClearPending() override;
    bool IsLocalAddress(uint32_t address) const override;
    uint32_t TextToAddress(const char* text) const override;

    // Whether a reliable datagram to the address must wait: 512 are in flight.
    bool IsWaitingFor(uint32_t address) const;
    const std::list<SPendingPacket>& GetPending() const { return m_Pending; }
    const std::vector<SLocalAddress>& GetLocalAddresses() const { return m_LocalAddresses; }
    uint64_t GetDroppedCount() const { return m_uDropped; }
    std::vector<STransportEvent> TakeEvents() { return std::exchange(m_Events, {}); }

    // The next sequence number to the address.
    uint16_t GetSequenceTo(uint32_t address) const;

private:
    struct SReceiveWindow
    {
        std::bitset<1024> m_Seen;
        uint16_t m_uNewest = 0;
        bool m_bStarted = false;
        uint32_t m_uLastHeard = 0;
    };

    bool SendPacket(const SPendingPacket& packet);
    bool SendToAddress(const SPendingPacket& packet);
    bool Acknowledge(uint16_t sequence, uint32_t source);
    void SetError(const std::string& text, uint8_t flag);
    void ClearError();
    bool StartUp();
    bool FindLocalAddresses();
    bool OpenSockets();

    // Whether the reliable sequence number from the sender was handed on
    // before; Remember marks it.
    bool IsRepeat(uint32_t source, uint16_t sequence);
    void Remember(uint32_t source, uint16_t sequence);
    bool SendAcknowledgement(uint32_t address, uint16_t sequence);
    // Counts and traces a refused datagram; true (Receive goes on).
    bool Drop(const char* why);

    IDatagramLink& m_Link;
    const SNetConfig& m_Config;
    std::vector<SLocalAddress> m_LocalAddresses;
    SLocalAddress m_Primary;
    std::list<SPendingPacket> m_Pending;
    std::map<uint32_t, uint16_t> m_NextSequence;
    std::map<uint32_t, SReceiveWindow> m_Windows;
    uint8_t m_byError = 0;
    std::string m_ErrorText;
    uint32_t m_uLastSender = 0;
    int32_t m_iLastLength = 0;
    SDatagram m_Received;
    std::array<uint8_t, MAX_PAYLOAD + 1> m_abyUnpacked{};
    uint64_t m_uDropped = 0;
    std::vector<STransportEvent> m_Events;
};

// The socket library: loaded unless the program runs without network.
bool LoadSocketLibrary();
void FreeSocketLibrary();
void UnloadSocketLibrary();
bool IsSocketLibraryLoaded();
// "--no-network": LoadSocketLibrary answers false.
void SetNetworkDisabled(bool disabled);
// Null when the library is not loaded; otherwise a transport whose start
// may have failed (HasError, GetErrorText).
std::unique_ptr<CSocketTransport> CreateSocketTransport(IDatagramLink& link, const SNetConfig& config);
// The dotted address of a text, all bits set for anything else.
uint32_t ParseAddress(const char* text);
