// Any text translated and run with a small budget: it ends (done, an
// error or a stop) under the memory cap, and never aborts.
#include "Script/LuaState.h"
#include "Script/ScriptConstants.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto state = std::make_unique<CLuaState>();
    state->GetBudget().SetPrintSink([](void*, const char*) {}, nullptr);
    state->GetBudget().SetMemoryLimit(size_t{4} << 20);
    state->GetBudget().Begin(50'000);
    state->DoBuffer(reinterpret_cast<const char*>(data), size, "=fuzz");
    if (state->GetBudget().GetMemoryInUse() > (size_t{4} << 20))
        std::abort();
    return 0;
}
