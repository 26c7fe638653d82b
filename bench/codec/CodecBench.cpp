// Packing and unpacking throughput and packed size of the block codec
// beside zlib at levels 1 and 6, on map layers, text and random bytes, and
// the three forms of the compressor's hash entering every position of the
// map layer into the hash table.

#include "bench/codec/BenchInputs.h"

#include "BaseLib/PackCodec.h"
#include "BaseLib/PackHash.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace
{
// The values index the arrays in Input and InputName and serve as the benchmarks' first argument,
// so they must stay consecutive from 0 and in the arrays' order.
enum EInput
{
    INPUT_MAP = 0,
    INPUT_TEXT = 1,
    INPUT_RANDOM = 2,
};

// Builds all three inputs on the first call and keeps them for the whole run. The benchmarks call
// it ahead of their timed loops, so generating the data is not measured. The map side of 2048
// gives 4,194,304 bytes, the same as the 4u << 20 default of the text and random inputs.
const std::vector<uint8_t>& Input(int kind)
{
    static const std::vector<uint8_t> inputs[] = {BenchInputs::MapLayer(2048, 2048), BenchInputs::Text(),
                                                  BenchInputs::Random()};
    return inputs[kind];
}

const char* InputName(int kind)
{
    static const char* const names[] = {"map", "text", "random"};
    return names[kind];
}

// Allocates for the worst case, then cuts the vector to the byte count PackPayload returns.
// ZlibPack follows the same steps, so both pack benchmarks time one allocation of worst-case size
// per pass.
std::vector<uint8_t> CodecPack(const std::vector<uint8_t>& input)
{
    std::vector<uint8_t> packed(GetMaxPackedSize(static_cast<uint32_t>(input.size())));
    packed.resize(PackPayload(packed.data(), static_cast<uint32_t>(packed.size()), input.data(),
                              static_cast<uint32_t>(input.size())));
    return packed;
}

std::vector<uint8_t> ZlibPack(const std::vector<uint8_t>& input, int level)
{
    // compress2 takes the buffer's capacity in size and overwrites it with the packed length,
    // which the resize below relies on.
    uLongf size = compressBound(input.size());
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, input.data(), input.size(), level) != Z_OK)
        throw std::runtime_error("zlib compress failed");
    packed.resize(size);
    return packed;
}

void Report(benchmark::State& state, const std::vector<uint8_t>& input, size_t packedSize)
{
    state.SetLabel(InputName(static_cast<int>(state.range(0))));
    // Throughput counts unpacked bytes for packing and unpacking alike, so the rates can be
    // compared with each other.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
    state.counters["packed"] = static_cast<double>(packedSize);
    // Smaller is better: 1,048,576 packed bytes from 4,194,304 give 0.25, and a value above 1
    // means the input grew.
    state.counters["ratio"] = static_cast<double>(packedSize) / static_cast<double>(input.size());
}

void BM_CodecPack(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Input(static_cast<int>(state.range(0)));
    size_t packedSize = 0;
    for (auto _ : state)
    {
        std::vector<uint8_t> packed = CodecPack(input);
        packedSize = packed.size();
        benchmark::DoNotOptimize(packed.data());
    }
    Report(state, input, packedSize);
}

void BM_CodecUnpack(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Input(static_cast<int>(state.range(0)));
    // Packed once before the loop, and the output buffer is reused, so the loop times unpacking
    // without allocations of its own.
    const std::vector<uint8_t> packed = CodecPack(input);
    std::vector<uint8_t> output(input.size());
    for (auto _ : state)
    {
        UnpackPayload(output.data(), static_cast<uint32_t>(output.size()), packed.data(),
                      static_cast<uint32_t>(packed.size()));
        benchmark::DoNotOptimize(output.data());
    }
    // Compared after the loop to keep the check out of the timing; each pass writes the same
    // buffer, so it is the last pass that is checked.
    if (output != input)
        state.SkipWithError("round trip failed");
    Report(state, input, packed.size());
}

void BM_ZlibPack(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Input(static_cast<int>(state.range(0)));
    const int level = static_cast<int>(state.range(1));
    size_t packedSize = 0;
    for (auto _ : state)
    {
        std::vector<uint8_t> packed = ZlibPack(input, level);
        packedSize = packed.size();
        benchmark::DoNotOptimize(packed.data());
    }
    Report(state, input, packedSize);
}

void BM_ZlibUnpack(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Input(static_cast<int>(state.range(0)));
    const std::vector<uint8_t> packed = ZlibPack(input, static_cast<int>(state.range(1)));
    std::vector<uint8_t> output(input.size());
    for (auto _ : state)
    {
        // Set anew in each pass because uncompress reads it as the capacity and overwrites it with
        // the unpacked length.
        uLongf size = output.size();
        if (uncompress(output.data(), &size, packed.data(), packed.size()) != Z_OK)
            state.SkipWithError("zlib uncompress failed");
        benchmark::DoNotOptimize(output.data());
    }
    Report(state, input, packed.size());
}
enum EHashForm
{
    HASH_FIVE_BYTES = 0,
    HASH_ROLLING = 1,
    HASH_ONE_LOAD = 2,
};

void BM_HashEveryPosition(benchmark::State& state)
{
    static const char* const names[] = {"five bytes", "rolling", "one load"};
    const int form = static_cast<int>(state.range(0));
    // A copy, since the resize below would otherwise change the input the other benchmarks share.
    std::vector<uint8_t> input = Input(INPUT_MAP);
    // Counts the positions with a whole hash window in the real data, so it must be taken before
    // the padding is added. A five-byte window over 4,194,304 cells gives 4,194,300.
    const size_t positions = input.size() - PackHash::HASH_BYTES + 1;
    // Padding so that an eight-byte load at the last positions stays inside the buffer.
    input.resize(input.size() + 8);
    std::vector<uint16_t> table(PackHash::SLOT_COUNT);
    for (auto _ : state)
    {
        const uint8_t* p = input.data();
        if (form == HASH_FIVE_BYTES)
        {
            // The slots hold the low 16 bits of the position, so 65,536 is stored as 0; all three
            // forms store alike and differ in the hashing.
            for (size_t i = 0; i < positions; ++i)
                table[PackHash::Slot(PackHash::FiveBytes(p + i))] = static_cast<uint16_t>(i);
        }
        else if (form == HASH_ROLLING)
        {
            // The first window is hashed in full and entered on its own, as rolling needs a
            // previous hash. At i = 1 the window moves from bytes 0 to 4 on to bytes 1 to 5: p[0]
            // leaves and p[5] enters.
            uint32_t h = PackHash::FiveBytes(p);
            table[PackHash::Slot(h)] = 0;
            for (size_t i = 1; i < positions; ++i)
            {
                h = PackHash::Roll(h, p[i - 1], p[i + 4]);
                table[PackHash::Slot(h)] = static_cast<uint16_t>(i);
            }
        }
        else
        {
            for (size_t i = 0; i < positions; ++i)
                table[PackHash::Slot(PackHash::FromLoad(PackHash::Load8(p + i)))] = static_cast<uint16_t>(i);
        }
        benchmark::DoNotOptimize(table.data());
        // Makes the table's stores count as observed, so the compiler cannot drop those that a
        // later pass overwrites.
        benchmark::ClobberMemory();
    }
    state.SetLabel(names[form]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * positions));
}
}  // namespace

BENCHMARK(BM_HashEveryPosition)->DenseRange(HASH_FIVE_BYTES, HASH_ONE_LOAD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodecPack)->DenseRange(INPUT_MAP, INPUT_RANDOM)->Unit(benchmark::kMillisecond);
// Three inputs by two levels make six runs; the order of the lists fixes range(0) as the input and
// range(1) as the level.
BENCHMARK(BM_ZlibPack)->ArgsProduct({{INPUT_MAP, INPUT_TEXT, INPUT_RANDOM}, {1, 6}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodecUnpack)->DenseRange(INPUT_MAP, INPUT_RANDOM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUnpack)->ArgsProduct({{INPUT_MAP, INPUT_TEXT, INPUT_RANDOM}, {1, 6}})->Unit(benchmark::kMillisecond);
