// Hands another machine's datagrams to the transport's receive path over an
// in-process link: the input is a series of datagrams, each preceded by its
// 16-bit length. Whatever is handed on must be a payload of 2 to 1023 bytes;
// the transport must never fail on a datagram alone.

#include "net/MemoryLinkHub.h"
#include "net/NetConfig.h"
#include "net/SocketTransport.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    LoadSocketLibrary();
    CMemoryLinkHub hub;
    const uint32_t self = 0x0100000A, peer = 0x0200000A;
    auto link = hub.CreateLink(self);
    auto sender = hub.CreateLink(peer);
    SNetConfig config;
    CSocketTransport transport(*link, config);
    // One packet waits for its acknowledgement, so acks have something to find.
    const uint8_t message[] = {0x1B, 0x04, 1, 2, 3};
    transport.Send(peer, IDatagramLink::GAME_PORT, message, sizeof message, true, false);
    std::span<const uint8_t> input(bytes, size);
    while (input.size() >= 2)
    {
        const size_t length = size_t(input[0] | input[1] << 8) % 2100;
        input = input.subspan(2);
        const auto datagram = input.first(length < input.size() ? length : input.size());
        input = input.subspan(datagram.size());
        sender->Send(self, IDatagramLink::GAME_PORT, datagram);
        const uint8_t* payload = nullptr;
        int32_t received = 0;
        if (!transport.Receive(payload, received))
            __builtin_trap();
        if (payload && (received < 2 || received > 1023))
            __builtin_trap();
        hub.Advance(700);
        if (!transport.ResendUnacknowledged())
            __builtin_trap();
    }
    return 0;
}
