// Any stored bytes through LoadNumberTable: a table loads, or the load
// throws and the table is as it was.
#include "Script/LuaState.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CLuaState* s_pState = [] {
        auto* state = new CLuaState;
        state->GetBudget().SetPrintSink([](void*, const char*) {}, nullptr);
        return state;
    }();
    CLuaState& state = *s_pState;
    state.GetBudget().Begin(SCRIPT_START_UP_INSTRUCTIONS);
    if (!state.DoString("Vars = {kept = 1}"))
        std::abort();
    CKZMemChunk chunk;
    chunk.BeginRead(data, static_cast<uint32_t>(size));
    try
    {
        state.LoadNumberTable(chunk, "Vars");
    }
    catch (const CKZInvalidMapException&)
    {
        if (state.CountTableEntries("Vars") != 1)
            std::abort();
    }
    return 0;
}
