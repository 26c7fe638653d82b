/*
 * Carries messages over a datagram link and adds numbered, acknowledged delivery where the caller
 * asks for it. Send packs and numbers a message, keeps a reliable one in m_Pending and passes it
 * to the link; an acknowledgement read by Receive takes it out again, and ResendUnacknowledged
 * repeats or gives up what stays. Receive also checks, acknowledges and unpacks incoming
 * datagrams, with a window per source to hold back repeats. All of this runs inside the caller's
 * calls, so both methods must be called regularly. LoadSocketLibrary has to succeed before a
 * transport is created.
 */
#include "net/SocketTransport.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PackCodec.h"
#include "BaseLib/TraceF.h"
#include "libs/support/Tallowkit.h"
#include "net/NetConfig.h"
#include "platform/os/Udp.h"

#include <algorithm>

namespace
{
// A data datagram starts with a 32-bit header, from the lowest bit: two flags, a 10-bit sequence
// number, a 10-bit unpacked length and a 10-bit sent length. A reliable raw message of 10 bytes
// with number 5 gives 1 | 5 << 2 | 10 << 22 = 0x02800015.
constexpr uint32_t ACK_WANTED = 1u << 0;
constexpr uint32_t IS_ACK = 1u << 1;
// Numbers run from 0 to 1023 and wrap, so distances between them are taken modulo this span.
constexpr uint16_t SEQUENCE_SPAN = 1024;
// 31.0.0.1, never the primary address.
constexpr uint32_t NOT_PRIMARY = 0x0100001Fu;

uint32_t SequenceOf(uint32_t header) { return (header >> 2) & 0x3FF; }
uint32_t UnpackedLengthOf(uint32_t header) { return (header >> 12) & 0x3FF; }
uint32_t SentLengthOf(uint32_t header) { return header >> 22; }

bool s_bLoaded = false;
bool s_bNetworkDisabled = false;
}  // namespace

// Loading only sets a flag. SetNetworkDisabled therefore leaves a library already marked loaded as
// it is until this runs again.
bool LoadSocketLibrary()
{
    if (s_bNetworkDisabled)
    {
        TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Network: switched off, the game runs without network");
        s_bLoaded = false;
        return false;
    }
    s_bLoaded = true;
    return true;
}

void FreeSocketLibrary() { s_bLoaded = false; }
void UnloadSocketLibrary() { FreeSocketLibrary(); }
bool IsSocketLibraryLoaded() { return s_bLoaded; }
void SetNetworkDisabled(bool disabled) { s_bNetworkDisabled = disabled; }

// Null while the library is not marked loaded. A transport that is returned can still hold an
// error from its constructor.
std::unique_ptr<CSocketTransport> CreateSocketTransport(IDatagramLink& link, const SNetConfig& config)
{
    if (!s_bLoaded)
        return nullptr;
    return std::make_unique<CSocketTransport>(link, config);
}

uint32_t ParseAddress(const char* text)
{
    uint32_t address = 0;
    return ksos::ParseAddress(text, address) ? address : CSocketTransport::NO_ADDRESS;
}

// Each step runs only if the one before it left no error. A failure does not throw; it stays in
// the error state for the caller to check.
CSocketTransport::CSocketTransport(IDatagramLink& link, const SNetConfig& config) : m_Link(link), m_Config(config)
{
    if (StartUp() && FindLocalAddresses())
        OpenSockets();
}

CSocketTransport::~CSocketTransport()
{
    m_Pending.clear();
    m_LocalAddresses.clear();
}

bool CSocketTransport::StartUp()
{
    TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Network: starting the transport");
    if (!s_bLoaded)
        SetError("the socket library is not loaded", 1);
    return !HasError();
}

// Address 0 is skipped and at most 32 addresses are kept, though each one is logged. If only
// NOT_PRIMARY turns up it is listed, but m_Primary keeps its initial value.
bool CSocketTransport::FindLocalAddresses()
{
    for (const uint32_t address : m_Link.LocalAddresses())
    {
        const std::string text = ksos::AddressText(address);
        TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Network: local address %s", text.c_str());
        if (address == 0 || m_LocalAddresses.size() >= 32)
            continue;
        m_LocalAddresses.push_back(SLocalAddress{address, text});
        // The last such address of the list wins.
        if (address != NOT_PRIMARY)
            m_Primary = m_LocalAddresses.back();
    }
    return !HasError();
}

bool CSocketTransport::OpenSockets()
{
    if (m_LocalAddresses.empty())
    {
        SetError("no local address to receive on: " + m_Link.GetError(), 1);
        TallowkitTracePrintF(TALLOWKIT_LEVEL_ERROR, "Network: %s", m_ErrorText.c_str());
        return false;
    }
    return !HasError();
}

// The error stays until ClearError or the next error; a later successful send or receive does not
// reset it.
void CSocketTransport::SetError(const std::string& text, uint8_t flag)
{
    m_ErrorText = text;
    m_byError = flag;
}

void CSocketTransport::ClearError()
{
    m_ErrorText.clear();
    m_byError = 0;
}

uint16_t CSocketTransport::GetSequenceTo(uint32_t address) const
{
    const auto found = m_NextSequence.find(address);
    return found == m_NextSequence.end() ? 0 : found->second;
}

// Tells whether the window to the address is full. Send appends, so the first match in m_Pending
// is the oldest. With the oldest at 1000 and the next number 488, the span is (488 + 1024 - 1000)
// % 1024 = 512, which is full. The limit keeps a repeat of the oldest number from looking new to
// the receiver.
bool CSocketTransport::IsWaitingFor(uint32_t address) const
{
    for (const SPendingPacket& packet : m_Pending)
        if (packet.m_uAddress == address)
        {
            // The oldest waiting number to the address: the numbers from it
            // to the next one are in flight.
            const uint32_t span = (GetSequenceTo(address) + SEQUENCE_SPAN - SequenceOf(packet.m_uHeader)) % SEQUENCE_SPAN;
            return span >= MAX_IN_FLIGHT;
        }
    return false;
}

// False has several meanings: the message was refused for its length or a full window, and nothing
// was queued, or the link failed, and a reliable message is still pending.
bool CSocketTransport::Send(uint32_t address, uint16_t port, const uint8_t* data, int32_t length,
                            bool acknowledgeWanted, bool compress)
{
    if (length < 0 || uint32_t(length) > MAX_PAYLOAD || (length > 0 && !data))
    {
        TraceF("transport: a message of %d bytes does not fit a datagram; not sent", length);
        return false;
    }
    if (acknowledgeWanted && address == IDatagramLink::BROADCAST)
    {
        // Every machine would answer, none could be told apart.
        TraceF("transport: a broadcast is never acknowledged; sent once");
        acknowledgeWanted = false;
    }
    if (acknowledgeWanted && IsWaitingFor(address))
        return false;

    SPendingPacket packet;
    // Repeats move only m_uSendTime, so the time to give up counts from the first attempt.
    packet.m_uFirstSendTime = packet.m_uSendTime = m_Link.Now();
    packet.m_uAddress = address;
    packet.m_uPort = port;
    packet.m_uMessageId = length >= 2 ? uint16_t(data[0] | data[1] << 8) : 0;
    uint32_t unpacked = 0;
    if (compress && length > 0)
    {
        // A fresh compressor per datagram: the receiver's decoder is fresh too.
        std::array<uint8_t, GetMaxPackedSize(MAX_PAYLOAD)> packed{};
        // One above the limit stands for "no packed form". It stays so without a compressor and is
        // set again when packing throws; both cases send the message raw.
        uint32_t packedLength = MAX_PAYLOAD + 1;
        try
        {
            TPackCompressorPtr compressor(CreatePackCompressor());
            if (compressor)
                packedLength = PackBlock(compressor.get(), packed.data(), uint32_t(packed.size()), data, uint32_t(length));
        }
        catch (const CKZInvalidMapException&)
        {
            packedLength = MAX_PAYLOAD + 1;
        }
        // Packed only while it fits the 10-bit length; raw otherwise.
        if (packedLength <= MAX_PAYLOAD)
        {
            packet.m_Payload.assign(packed.begin(), packed.begin() + packedLength);
            unpacked = uint32_t(length);
        }
    }
    // An unpacked length of 0 in the header tells the receiver that the payload is raw.
    if (unpacked == 0)
        packet.m_Payload.assign(data, data + length);

    // A reliable datagram takes the destination's next number; an
    // unreliable one carries it without taking it, so that the numbers a
    // receiver acknowledges and filters follow each other.
    uint16_t& next = m_NextSequence[address];
    const uint32_t sequence = next;
    if (acknowledgeWanted)
        next = uint16_t((next + 1) % SEQUENCE_SPAN);
    packet.m_uHeader = (acknowledgeWanted ? ACK_WANTED : 0) | sequence << 2 | unpacked << 12 |
                       uint32_t(packet.m_Payload.size()) << 22;
    // Queued before the first attempt, so a datagram the link refuses is still repeated by
    // ResendUnacknowledged.
    if (acknowledgeWanted)
        m_Pending.push_back(packet);
    return SendPacket(packet);
}

bool CSocketTransport::SendPacket(const SPendingPacket& packet)
{
    if (packet.m_uAddress == IDatagramLink::BROADCAST && m_LocalAddresses.empty())
        return false;  // nothing would leave
    return SendToAddress(packet);
}

// First sends and repeats both end here. The header goes out unchanged each time, lowest byte
// first, so a repeat carries the number by which the receiver recognises it.
bool CSocketTransport::SendToAddress(const SPendingPacket& packet)
{
    std::vector<uint8_t> datagram(4 + packet.m_Payload.size());
    for (int i = 0; i < 4; ++i)
        datagram[size_t(i)] = uint8_t(packet.m_uHeader >> (8 * i));
    std::copy(packet.m_Payload.begin(), packet.m_Payload.end(), datagram.begin() + 4);
    if (m_Link.Send(packet.m_uAddress, packet.m_uPort, datagram))
        return true;
    SetError("sending to " + ksos::AddressText(packet.m_uAddress) + " failed: " + m_Link.GetError(), 1);
    TraceF("transport: %s", m_ErrorText.c_str());
    return false;
}

// An acknowledgement is the low 16 bits of a header alone, without lengths: number 5 gives 2 | 5
// << 2 = 22, sent as bytes 22 and 0. It goes to GAME_PORT, whatever port the datagram came from.
bool CSocketTransport::SendAcknowledgement(uint32_t address, uint16_t sequence)
{
    const uint16_t word = uint16_t(IS_ACK | uint32_t(sequence) << 2);
    const uint8_t bytes[2] = {uint8_t(word), uint8_t(word >> 8)};
    if (m_Link.Send(address, IDatagramLink::GAME_PORT, bytes))
        return true;
    SetError("acknowledging to " + ksos::AddressText(address) + " failed: " + m_Link.GetError(), 1);
    return false;
}

bool CSocketTransport::Acknowledge(uint16_t sequence, uint32_t source)
{
    if (m_Pending.empty())
        return true;
    // Each destination has its own count, so the number alone does not identify a packet; the
    // source must match too.
    const auto found = std::find_if(m_Pending.begin(), m_Pending.end(), [&](const SPendingPacket& packet) {
        return packet.m_uAddress == source && SequenceOf(packet.m_uHeader) == sequence;
    });
    if (found == m_Pending.end())
        return false;
    m_Pending.erase(found);
    return true;
}

// Answers true so that Receive can return it directly: a bad datagram is not a transport failure.
// It names the source from m_Received, which must still hold that datagram.
bool CSocketTransport::Drop(const char* why)
{
    ++m_uDropped;
    TraceF("transport: a datagram from %s dropped: %s", ksos::AddressText(m_Received.m_uSource).c_str(), why);
    return true;
}

// Looks the number up without recording it; Remember does that later. It does refresh the time the
// source was last heard, even for a repeat.
bool CSocketTransport::IsRepeat(uint32_t source, uint16_t sequence)
{
    SReceiveWindow& window = m_Windows[source];
    const uint32_t now = m_Link.Now();
    // The unsigned difference stays right when the millisecond clock wraps.
    if (window.m_bStarted && int64_t(now - window.m_uLastHeard) > int64_t(m_Config.m_iPeerTimeout))
        window = SReceiveWindow{};  // a restarted machine counts from 0 again
    window.m_uLastHeard = now;
    if (!window.m_bStarted)
        return false;
    // With the newest at 1020, number 3 is (3 + 1024 - 1020) % 1024 = 7 ahead and new. Number 1015
    // gives 1019, so it lies behind the newest and its bit in m_Seen decides.
    const uint32_t ahead = (sequence + SEQUENCE_SPAN - window.m_uNewest) % SEQUENCE_SPAN;
    // 1 to 512 ahead is new; the newest and the 511 before it are known.
    return (ahead == 0 || ahead > MAX_IN_FLIGHT) && window.m_Seen[sequence];
}

// Records a number that IsRepeat has passed as new. The first one from a source, whatever its
// value, becomes the newest.
void CSocketTransport::Remember(uint32_t source, uint16_t sequence)
{
    SReceiveWindow& window = m_Windows[source];
    if (!window.m_bStarted)
    {
        window.m_bStarted = true;
        window.m_uNewest = sequence;
        window.m_Seen.reset();
        window.m_Seen[sequence] = true;
        return;
    }
    // With the newest at 600, number 602 is 2 ahead, so the bits of 89 and 90 are cleared. Left
    // set, they would make those numbers look like repeats after the wrap, once they fall behind
    // the newest.
    const uint32_t ahead = (sequence + SEQUENCE_SPAN - window.m_uNewest) % SEQUENCE_SPAN;
    if (ahead >= 1 && ahead <= MAX_IN_FLIGHT)
    {
        // The numbers that leave the known 512 become the numbers ahead.
        for (uint32_t step = 0; step < ahead; ++step)
            window.m_Seen[(window.m_uNewest + SEQUENCE_SPAN - 511 + step) % SEQUENCE_SPAN] = false;
        window.m_uNewest = sequence;
    }
    // A late number behind the newest only sets its bit; the window does not move.
    window.m_Seen[sequence] = true;
}

// Takes at most one datagram from the link. True with a null payload means nothing to hand on: no
// datagram, an acknowledgement, a dropped datagram or a repeat. The payload points into the
// transport's own buffers, so it must be used before the next call. Messages come in order of
// arrival, not of their numbers.
bool CSocketTransport::Receive(const uint8_t*& payload, int32_t& length)
{
    payload = nullptr;
    length = 0;
    const IDatagramLink::EReceive result = m_Link.Receive(m_Received);
    if (result == IDatagramLink::EReceive::NONE)
        return true;
    if (result == IDatagramLink::EReceive::FAILED)
    {
        SetError("receiving failed: " + m_Link.GetError(), 1);
        return false;
    }
    const std::vector<uint8_t>& bytes = m_Received.m_Bytes;
    // Size and flag together mark an acknowledgement; this has to come before the length check
    // below, which would drop its 2 bytes.
    if (bytes.size() == 2 && !m_Received.m_bTruncated && (bytes[0] & IS_ACK))
    {
        m_uLastSender = m_Received.m_uSource;
        Acknowledge(uint16_t(SequenceOf(uint32_t(bytes[0] | bytes[1] << 8))), m_Received.m_uSource);
        return true;
    }
    if (m_Received.m_bTruncated)
        return Drop("cut short on its way");
    if (bytes.size() < 6)
        return Drop("shorter than a header and a message id");
    const uint32_t header =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    if (header & IS_ACK)
        return Drop("an acknowledgement is 2 bytes");
    const uint32_t sent = SentLengthOf(header);
    if (sent != bytes.size() - 4)
        return Drop("its sent length is not what arrived");
    const uint32_t unpacked = UnpackedLengthOf(header);
    const uint8_t* data = bytes.data() + 4;
    uint32_t dataLength = sent;
    if (unpacked != 0)
    {
        TPackDecoderPtr decoder(CreatePackDecoder());
        // Both counts must reach 0: the output fills exactly the promised length and no input is
        // left over.
        uint32_t outLeft = unpacked;
        uint32_t inLeft = sent;
        if (!decoder || !UnpackBlocks(decoder.get(), m_abyUnpacked.data(), outLeft, data, inLeft) || outLeft != 0 ||
            inLeft != 0)
            return Drop("its packed payload does not unpack to its length");
        data = m_abyUnpacked.data();
        dataLength = unpacked;
    }
    if (dataLength < 2)
        return Drop("shorter than a message id");
    // Unreliable datagrams skip the window, so one that the network doubles is handed on twice.
    if (header & ACK_WANTED)
    {
        const uint16_t sequence = uint16_t(SequenceOf(header));
        // Asked before acknowledging, but acted on after: a repeat may mean that the earlier
        // acknowledgement was lost, and without a new one the sender would go on repeating.
        const bool repeat = IsRepeat(m_Received.m_uSource, sequence);
        // Unacknowledged, the datagram is not handed on: its sender repeats it.
        if (!SendAcknowledgement(m_Received.m_uSource, sequence))
            return false;
        if (repeat)
            return true;
        // Recorded only once the acknowledgement has gone out. Earlier, a failed one would make
        // the sender's next try look like a repeat, and the message would be lost.
        Remember(m_Received.m_uSource, sequence);
    }
    m_uLastSender = m_Received.m_uSource;
    m_iLastLength = int32_t(dataLength);
    payload = data;
    length = int32_t(dataLength);
    return true;
}

// There is a single link, so -1 and 0 both ask it and other indexes answer false.
bool CSocketTransport::PollReadable(int index) { return (index == -1 || index == 0) && m_Link.Readable(); }

// Walks the pending packets, giving up the old ones and repeating those whose interval has passed.
// A packet given up leaves a GIVEN_UP event with its address and number.
bool CSocketTransport::ResendUnacknowledged()
{
    const uint32_t now = m_Link.Now();
    for (auto packet = m_Pending.begin(); packet != m_Pending.end();)
    {
        if (now - packet->m_uFirstSendTime >= GIVE_UP_MS)
        {
            const uint16_t sequence = uint16_t(SequenceOf(packet->m_uHeader));
            TallowkitTracePrintF(TALLOWKIT_LEVEL_ERROR,
                                 "Network: packet %u to %s given up unacknowledged after %u repeats", sequence,
                                 ksos::AddressText(packet->m_uAddress).c_str(), packet->m_uResendCount);
            m_Events.push_back(STransportEvent{STransportEvent::GIVEN_UP, packet->m_uAddress, sequence});
            packet = m_Pending.erase(packet);
            continue;
        }
        if (int64_t(now - packet->m_uSendTime) > int64_t(m_Config.m_iResendInterval))
        {
            ++packet->m_uResendCount;
            // Set before sending, so a packet that fails waits a full interval and the next call
            // can get past it to the packets behind.
            packet->m_uSendTime = now;
            if (!SendPacket(*packet))
                return false;
            TraceF("transport: resent packet %u (message %u) to %s, repeat %u", SequenceOf(packet->m_uHeader),
                   unsigned(packet->m_uMessageId), ksos::AddressText(packet->m_uAddress).c_str(),
                   packet->m_uResendCount);
        }
        ++packet;
    }
    return true;
}

// Forgets the receive window as well, so the next reliable datagram from the address starts a new
// one at any number. The count of numbers sent to it goes on.
void CSocketTransport::DropPendingTo(uint32_t address)
{
    const size_t before = m_Pending.size();
    m_Pending.remove_if([&](const SPendingPacket& packet) { return packet.m_uAddress == address; });
    m_Windows.erase(address);
    const size_t removed = before - m_Pending.size();
    if (removed)
        TraceF("transport: %zu pending packets to %s dropped", removed, ksos::AddressText(address).c_str());
    else
        TraceF("transport: no packet pending to %s", ksos::AddressText(address).c_str());
}

// Unlike DropPendingTo, this leaves the receive windows alone.
void CSocketTransport::ClearPending()
{
    TraceF("transport: %zu pending packets dropped", m_Pending.size());
    m_Pending.clear();
}

bool CSocketTransport::IsLocalAddress(uint32_t address) const
{
    return std::any_of(m_LocalAddresses.begin(), m_LocalAddresses.end(),
                       [&](const SLocalAddress& local) { return local.m_uAddress == address; });
}

std::string CSocketTransport::AddressToText(uint32_t address) const { return ksos::AddressText(address); }

// Text that does not parse gives NO_ADDRESS.
uint32_t CSocketTransport::TextToAddress(const char* text) const { return ParseAddress(text); }
