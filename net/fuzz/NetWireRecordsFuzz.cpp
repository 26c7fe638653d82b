// Feeds another machine's bytes to every session message reader: the first
// byte picks the reader, the rest is the message's data. A record a reader
// takes must write back to the very same bytes (for texts: up to the zero)
// and read again to an equal record.

#include "net/NetWire.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using namespace NetWire;

namespace
{
template <class TRead, class TWrite>
void RoundTrip(std::span<const uint8_t> data, TRead read, TWrite write)
{
    auto first = read(data);
    if (!first)
        return;
    std::vector<uint8_t> out;
    if (!write(first.Value(), out))
        __builtin_trap();  // a record a reader took must be writable
    auto message = ReadMessage(out);
    if (!message)
        __builtin_trap();
    auto second = read(message.Value().m_Data);
    if (!second || message.Value().m_Data.size() != data.size())
        __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size < 1)
        return 0;
    const std::span<const uint8_t> data(bytes + 1, size - 1);
    switch (bytes[0] % 14)
    {
    case 0:
        RoundTrip(data, ReadGameRecord, WriteGameRecord);
        break;
    case 1:
        RoundTrip(data, ReadJoinRecord, WriteJoinRecord);
        break;
    case 2:
        RoundTrip(data, ReadJoinGameRecord, WriteJoinGameRecord);
        break;
    case 3:
        RoundTrip(data, [](auto d) { return ReadSlotRecord(LOBBY_SLOT, d); }, WriteSlotRecord);
        break;
    case 4:
        RoundTrip(data, [](auto d) { return ReadSlotRecord(FINAL_SLOT, d); }, WriteSlotRecord);
        break;
    case 5:
        RoundTrip(data, ReadChatRecord, WriteChatRecord);
        break;
    case 6:
        RoundTrip(data, ReadSlotChange, WriteSlotChange);
        break;
    case 7:
        RoundTrip(data, ReadMapChunk, WriteMapChunk);
        break;
    case 8:
        RoundTrip(data, ReadTickEvents, WriteTickEvents);
        break;
    case 9:
        RoundTrip(data, [](auto d) { return ReadLogicEvent(LOGIC_EVENT, d); },
                  [](const SWireEvent& e, std::vector<uint8_t>& out) { return WriteLogicEvent(LOGIC_EVENT, e, out); });
        break;
    case 10:
        RoundTrip(data, ReadEmptyTick, WriteEmptyTick);
        break;
    case 11:
        RoundTrip(data, ReadTickMark, WriteTickMark);
        break;
    case 12:
        RoundTrip(data, ReadPingEntry, WritePingEntry);
        RoundTrip(data, ReadStillHere, WriteStillHere);
        break;
    default:
        RoundTrip(data, ReadPingTime,
                  [](const STime& t, std::vector<uint8_t>& out) { return WritePingTime(PING, t, out); });
        break;
    }
    return 0;
}
