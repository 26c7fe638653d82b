// Loads arbitrary bytes as a stored planner over a scripted manager. Damage
// must end in null, never in a crash, a read past the bytes or a leak; a
// planner that loads must store, update and release cleanly.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/economyplanner/include/Tradewit/IAIEcoSectorAI.h"
#include "libs/economyplanner/tests/FakeEcoManager.h"

namespace {

class CByteSink final : public ITradewitSink {
public:
    void Write(const uint8_t* pBytes, int32_t nSize) override { m_bytes.assign(pBytes, pBytes + nSize); }
    std::vector<uint8_t> m_bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    if (nSize > (1u << 20)) return 0;
    CFakeEcoManager manager;
    IAIEcoSectorAI* pPlanner = Tradewit_Load(&manager, pData, static_cast<int32_t>(nSize));
    if (!pPlanner) return 0;
    CByteSink sink;
    if (!Tradewit_Store(pPlanner, &sink) || sink.m_bytes.size() != nSize) __builtin_trap();
    pPlanner->Update();
    pPlanner->Release();
    return 0;
}
