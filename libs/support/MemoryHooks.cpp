// The out-of-memory handling: a small reserve freed when memory runs out so
// that the report can still be written, then a CVHMemoryException.

#include <atomic>
#include <cstdlib>
#include <new>

#include "libs/support/VHMemoryException.h"
#include "libs/support/MemoryHooks.h"
#include "libs/support/Tallowkit.h"

namespace TallowkitLib {

namespace {

constexpr size_t RESERVE_SIZE = 1024;

std::atomic<void*> g_pReserve{nullptr};
std::atomic<bool> g_bHandlerInstalled{false};

void FreeReserve() { std::free(g_pReserve.exchange(nullptr)); }

[[noreturn]] void OutOfMemory(const char* message) {
    FreeReserve();
    TallowkitTracePrint(TALLOWKIT_LEVEL_ERROR, message);
    throw CVHMemoryException();
}

[[noreturn]] void OutOfMemoryForSize(uint32_t size) {
    FreeReserve();
    TallowkitTracePrintF(TALLOWKIT_LEVEL_ERROR, "OUT OF MEMORY! Tried to allocate %u bytes.", size);
    throw CVHMemoryException();
}

// The C++ runtime here does not hand the request size to the new handler.
void NewHandler() { OutOfMemory("OUT OF MEMORY! Tried to allocate an unknown number of bytes."); }

}  // namespace

void RemoveMemoryHooks() {
    if (g_bHandlerInstalled.exchange(false) && std::get_new_handler() == NewHandler) {
        std::set_new_handler(nullptr);
    }
    FreeReserve();
}

}  // namespace TallowkitLib

using namespace TallowkitLib;

extern "C" {

void TallowkitActivateNewHandler() {
    // Plain allocations (malloc) never call the new handler on this
    // platform, which is the allocation mode wanted.
    if (!g_pReserve.load()) {
        void* reserve = std::malloc(RESERVE_SIZE);
        void* expected = nullptr;
        if (!g_pReserve.compare_exchange_strong(expected, reserve)) {
            std::free(reserve);
        }
    }
    std::set_new_handler(NewHandler);
    g_bHandlerInstalled.store(true);
}

void* VHMalloc(uint32_t size) {
    void* block = std::malloc(size);
    if (!block) {
        OutOfMemoryForSize(size);
    }
    return block;
}

void VHFree(void* block) { std::free(block); }

}  // extern "C"
