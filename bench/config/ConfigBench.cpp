// Reading configuration text with many sections, and looking every section
// up afterwards; 100,000 sections should take well under a second.

#include "BaseLib/ConfigManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// Each section has its own name and one value equal to its number: i = 7 gives [SECTION_7] holding
// Value = 7.
std::string SectionsText(int iCount)
{
    std::string sText;
    for (int i = 0; i < iCount; ++i)
        sText += "[SECTION_" + std::to_string(i) + "]\r\n{\r\nValue = " + std::to_string(i) + "\r\n}\r\n";
    return sText;
}

void BM_ParseSections(benchmark::State& state)
{
    const std::string sText = SectionsText(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // A new manager in each pass, so no sections pile up from the pass before; creating and
        // destroying it is part of the measured time.
        CConfigManager manager;
        manager.ParseText(sText.data(), sText.size());
        benchmark::DoNotOptimize(manager.GetKeyCount("SECTION_0"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseSections)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LookUpEverySection(benchmark::State& state)
{
    const int iCount = static_cast<int>(state.range(0));
    const std::string sText = SectionsText(iCount);
    CConfigManager manager;
    manager.ParseText(sText.data(), sText.size());
    // The names are built beforehand to keep string building out of the timed lookups.
    std::vector<std::string> vecNames;
    for (int i = 0; i < iCount; ++i)
        vecNames.push_back("SECTION_" + std::to_string(i));
    // One pass looks up all iCount sections, hence the items count below. The values written start
    // at 0, so the default of -1 matches none of them.
    for (auto _ : state)
        for (const std::string& sName : vecNames)
            benchmark::DoNotOptimize(manager.PeekInt(sName.c_str(), "Value", -1));
    state.SetItemsProcessed(state.iterations() * iCount);
}
BENCHMARK(BM_LookUpEverySection)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace
