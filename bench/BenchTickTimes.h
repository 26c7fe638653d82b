#pragma once
// What the benchmarks of whole games share beyond the game's set-up: the
// text of a bundled map source, a map file written from a source for one
// run of the program, and the times of the logic ticks, reported as mean
// and 99th percentile, the distribution ticks (every 16th, when the sectors
// match needs with piles) apart from the others.

#include "tools/mapmaker/MapFileWriter.h"
#include "tools/mapmaker/MapSource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

inline std::string ReadBenchSource(const std::string& relative)
{
    std::ifstream in(std::string(KS_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bundled 512 by 512 map with a people for every player whose economy
// builds: the Dark Tribe's and the random player's lands go to the Maya and
// the Romans.
inline std::string ReadVariedEconomySource()
{
    std::string source = ReadBenchSource("data/Map/Varied512.txt");
    const auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = source.find(from);
        if (at != std::string::npos)
            source.replace(at, from.size(), to);
    };
    replace("player 4 dark", "player 4 maya");
    replace("player 5 random", "player 5 roman");
    return source;
}

// The map file of a source in the temporary folder, removed with the object.
class CBenchMapFile
{
public:
    CBenchMapFile(const std::string& stem, const std::string& source)
        : m_Path((std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(::getpid()) + ".map")).string())
    {
        WriteMapFile(CMapSource::Parse(source), m_Path);
    }
    ~CBenchMapFile() { std::filesystem::remove(m_Path); }
    CBenchMapFile(const CBenchMapFile&) = delete;
    CBenchMapFile& operator=(const CBenchMapFile&) = delete;

    const std::string& GetPath() const { return m_Path; }

private:
    std::string m_Path;
};

class CBenchTickTimes
{
public:
    static constexpr uint32_t DISTRIBUTION_PHASE = 15;

    void Add(uint32_t tick, double ms)
    {
        m_All.push_back(ms);
        (tick % 16 == DISTRIBUTION_PHASE ? m_Distribution : m_Other).push_back(ms);
    }

    void Report(benchmark::State& state) const
    {
        state.counters["tick_mean_ms"] = Mean(m_All);
        state.counters["tick_p99_ms"] = Percentile(m_All, 0.99);
        state.counters["other_mean_ms"] = Mean(m_Other);
        state.counters["distribution_mean_ms"] = Mean(m_Distribution);
        state.counters["distribution_p99_ms"] = Percentile(m_Distribution, 0.99);
    }

    static double Percentile(std::vector<double> values, double fraction)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
    }

    static double Mean(const std::vector<double>& values)
    {
        return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
    }

private:
    std::vector<double> m_All, m_Distribution, m_Other;
};
