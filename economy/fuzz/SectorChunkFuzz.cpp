// Feeds arbitrary text to the reader of chunk 180: it must either load it
// or throw CKZInvalidMapException, and a refused chunk must leave the
// manager as it was; what loaded must store again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/Persistence.h"
#include "economy/ESMgr.h"
#include "logic/PersistentClassList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_bRegistered = false;
    if (!s_bRegistered)
    {
        RegisterPersistentClasses();
        s_bRegistered = true;
    }
    const std::string before = g_ESMgr.StoreText();
    try
    {
        g_ESMgr.LoadText(std::string(reinterpret_cast<const char*>(data), size));
    }
    catch (const CKZInvalidMapException&)
    {
        if (g_ESMgr.StoreText() != before)
            std::abort();
        return 0;
    }
    g_ESMgr.StoreText();
    g_ESMgr.Clear();
    return 0;
}
