// Writing and reading a chunk container that holds the ten layers of a
// 1024 by 1024 map, as a map file or a saved game carries them, beside the
// reference: the same layers packed by zlib at level 1 and written with stdio.

#include "bench/codec/BenchInputs.h"

#include "BaseLib/MapFile.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr uint32_t MAP_SIZE = 1024;
constexpr int LAYER_COUNT = 10;
// Layer i is stored as chunk type 200 + i, so 200 to 209; writer and reader both derive the type
// this way and must agree.
constexpr uint16_t FIRST_LAYER_CHUNK = 200;

// Ten layers with the cell widths of the game's layers (1, 2 or 4 bytes).
const std::vector<std::vector<uint8_t>>& Layers()
{
    static const std::vector<std::vector<uint8_t>> layers = [] {
        std::vector<std::vector<uint8_t>> v;
        // Bytes per cell for each layer. They add up to 16, so the ten layers hold 16 times
        // 1,048,576 bytes, 16 MiB in all.
        const int widths[LAYER_COUNT] = {4, 1, 1, 2, 2, 1, 1, 2, 1, 1};
        for (int i = 0; i < LAYER_COUNT; ++i)
        {
            const std::vector<uint8_t> base = BenchInputs::MapLayer(MAP_SIZE, MAP_SIZE, static_cast<uint32_t>(i + 1));
            std::vector<uint8_t> layer;
            layer.reserve(base.size() * widths[i]);
            // The first byte is the cell itself and the further ones are the cell shifted right by
            // their index: 20 at width 4 becomes 20, 10, 5, 2.
            for (uint8_t cell : base)
                for (int b = 0; b < widths[i]; ++b)
                    layer.push_back(b == 0 ? cell : static_cast<uint8_t>(cell >> b));
            v.push_back(std::move(layer));
        }
        return v;
    }();
    return layers;
}

// The process id keeps two runs at the same time off each other's file. Within one process the
// benchmarks share the path, and each removes the file when it is done.
std::string BenchPath()
{
    return (std::filesystem::temp_directory_path() / ("ks-container-bench-" + std::to_string(::getpid()) + ".map"))
        .string();
}

// Returns the layers' unpacked size, not the file's, for use as the throughput base. Opening and
// closing the file happen in here and so are timed with the chunks.
size_t WriteContainer(const std::string& path)
{
    KZ::CMapFile file;
    file.Open(path, KZ::CMapFile::OPEN_WRITE, false);
    size_t bytes = 0;
    for (int i = 0; i < LAYER_COUNT; ++i)
    {
        const std::vector<uint8_t>& layer = Layers()[i];
        file.WriteChunk(static_cast<uint16_t>(FIRST_LAYER_CHUNK + i), 0, static_cast<uint32_t>(layer.size()),
                        layer.data());
        bytes += layer.size();
    }
    file.Close();
    return bytes;
}


// Writes the packed layers back to back, with no header or length between them, and returns the
// unpacked total as WriteContainer does.
size_t WriteZlibReference(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot create " + path);
    size_t bytes = 0;
    for (const std::vector<uint8_t>& layer : Layers())
    {
        uLongf size = compressBound(layer.size());
        std::vector<uint8_t> packed(size);
        // The order matters: compress2 first replaces the capacity in size with the packed length,
        // which fwrite then uses.
        if (compress2(packed.data(), &size, layer.data(), layer.size(), 1) != Z_OK ||
            std::fwrite(packed.data(), 1, size, file) != size)
        {
            // A FILE pointer does not close itself when the exception leaves the function.
            std::fclose(file);
            throw std::runtime_error("zlib reference failed");
        }
        bytes += layer.size();
    }
    std::fclose(file);
    return bytes;
}

// Runs either writer under the same setup and timing. The file size is read after the loop, so it
// is that of the last pass, and has to be taken before the file is removed.
void MeasureWrite(benchmark::State& state, size_t (*write)(const std::string& path))
{
    const std::string path = BenchPath();
    Layers();  // built once, outside the timing
    size_t bytes = 0;
    for (auto _ : state)
        bytes = write(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void BM_WriteContainer(benchmark::State& state)
{
    MeasureWrite(state, &WriteContainer);
}

void BM_WriteZlibReference(benchmark::State& state)
{
    MeasureWrite(state, &WriteZlibReference);
}

void BM_ReadContainer(benchmark::State& state)
{
    const std::string path = BenchPath();
    // Written once before the loop, so the passes time reading alone; the returned unpacked size
    // makes the rate comparable with the writers'.
    const size_t bytes = WriteContainer(path);
    const bool verify = state.range(0) != 0;
    for (auto _ : state)
    {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_READ, verify);
        for (int i = 0; i < LAYER_COUNT; ++i)
        {
            uint32_t length = 0;
            const uint8_t* data = file.LoadChunk(static_cast<uint16_t>(FIRST_LAYER_CHUNK + i), 0, nullptr, &length);
            // Checks that the chunk is there and has the layer's unpacked length; the contents are
            // not compared, which would add to the timing.
            if (!data || length != Layers()[i].size())
                state.SkipWithError("layer missing");
            benchmark::DoNotOptimize(data);
        }
        file.Close();
    }
    state.SetLabel(verify ? "verified" : "unverified");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    std::filesystem::remove(path);
}
}  // namespace

BENCHMARK(BM_WriteContainer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteZlibReference)->Unit(benchmark::kMillisecond);
// The argument is the verify flag passed to Open, so the pair of runs shows what verification
// costs.
BENCHMARK(BM_ReadContainer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
