// The network game's hot road: a tick message of 15 commands built, packed
// (or sent raw where packing does not make it fit), sent over the
// in-process link, received, unpacked, parsed and filed into a queue; and
// a tick of the lock-step queue for eight players. The round trip reports
// its mean and 99th percentile and the bytes on the wire, packed and raw.
// Target: the round trip within 100 µs on average.

#include "net/LogicEventQueue.h"
#include "net/MemoryLinkHub.h"
#include "net/NetConfig.h"
#include "net/NetWire.h"
#include "net/SocketTransport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
constexpr uint32_t SELF = 0x0100000A;
constexpr uint32_t PEER = 0x0200000A;

// 15 commands as a player's busy tick makes them: moves with a few ids.
NetWire::STickEvents BusyTick(uint32_t tick)
{
    NetWire::STickEvents record;
    record.m_bySenderIndex = 1;
    record.m_uTick = tick;
    for (int i = 0; i < 15; ++i)
    {
        NetWire::SWireEvent event;
        event.m_uType = 5014;
        event.m_iParam1 = int32_t(0x00200010 + i);
        event.m_iParam2 = i % 3;
        for (int id = 0; id < 1 + i % 6; ++id)
            event.m_Ids.push_back(uint16_t(300 + 7 * i + id));
        record.m_Events.push_back(std::move(event));
    }
    return record;
}

void BM_TickMessageRoundTrip(benchmark::State& state)
{
    const bool compress = state.range(0) != 0;
    LoadSocketLibrary();
    CMemoryLinkHub hub;
    auto sendLink = hub.CreateLink(SELF);
    auto receiveLink = hub.CreateLink(PEER);
    SNetConfig config;
    CSocketTransport sender(*sendLink, config), receiver(*receiveLink, config);
    auto queue = CLogicEventQueue::Create(8, 11, 0, 1, [] { return 0u; });
    std::vector<double> micros;
    size_t payloadBytes = 0, wireBytes = 0;
    uint32_t tick = 2;
    std::vector<uint8_t> message;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        message.clear();
        NetWire::WriteTickEvents(BusyTick(tick), message);
        payloadBytes = message.size();
        sender.Send(PEER, IDatagramLink::GAME_PORT, message.data(), int32_t(message.size()), true, compress);
        wireBytes = sender.GetPending().back().m_Payload.size();
        const uint8_t* payload = nullptr;
        int32_t length = 0;
        receiver.Receive(payload, length);
        auto parsed = NetWire::ReadMessage({payload, size_t(length)});
        auto record = NetWire::ReadTickEvents(parsed.Value().m_Data);
        for (const NetWire::SWireEvent& e : record.Value().m_Events)
        {
            CSgn_Logic command(e.m_uType, e.m_iParam1, e.m_iParam2, uint8_t(record.Value().m_bySenderIndex + 1));
            command.m_uTimeStamp = uint32_t(queue->GetCurrentTick() + 1);
            command.SetIds(e.m_Ids.data(), e.m_Ids.size());
            queue->AddEvent(command);
        }
        // The acknowledgement back, then the queue moved on.
        sender.Receive(payload, length);
        queue->AdvanceRow();
        queue->SetCurrentTick(queue->GetCurrentTick() + 1);
        for (CSgn_Logic due = queue->PopDueEvent(); due.m_byPlayer; due = queue->PopDueEvent())
            due.FreeIds();
        tick += 2;
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros)
        sum += m;
    state.counters["mean_us"] = micros.empty() ? 0 : sum / double(micros.size());
    state.counters["p99_us"] = micros.empty() ? 0 : micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["raw_bytes"] = double(payloadBytes);
    state.counters["wire_bytes"] = double(wireBytes);
}
BENCHMARK(BM_TickMessageRoundTrip)->Arg(1)->Arg(0)->ArgName("packed");

// One tick of an eight-player queue: every column files two commands and
// its announcement, the tick is checked, delivered and the rows move on.
void BM_QueueTickEightPlayers(benchmark::State& state)
{
    auto queue = CLogicEventQueue::Create(8, 11, 0, 1, [] { return 0u; });
    const uint16_t ids[] = {1, 2, 3};
    for (auto _ : state)
    {
        const int32_t next = queue->GetCurrentTick() + 1;
        for (int player = 1; player <= 8; ++player)
        {
            for (int i = 0; i < 2; ++i)
            {
                CSgn_Logic command(5014, i, 0, uint8_t(player));
                command.m_uTimeStamp = uint32_t(next);
                command.SetIds(ids, 3);
                queue->AddEvent(command);
            }
            queue->SetExpectedCount(next, player - 1, 2);
        }
        uint32_t mask = 0;
        benchmark::DoNotOptimize(queue->CheckAcks(next, mask));
        queue->AdvanceRow();
        queue->SetCurrentTick(next);
        for (CSgn_Logic due = queue->PopDueEvent(); due.m_byPlayer; due = queue->PopDueEvent())
            due.FreeIds();
    }
}
BENCHMARK(BM_QueueTickEightPlayers);
}  // namespace
