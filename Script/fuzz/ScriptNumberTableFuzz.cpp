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
    // A fresh state per input: one kept across inputs holds garbage between
    // runs, which the leak check would scan after every one.
    CLuaState state;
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
