// An open of the busy 512 by 512 game's saved file through the saved-game
// reader library, with every query asked and the file closed again: the
// time, the bytes the open reads against the file's size, and the memory
// it takes at its peak; again on a copy with a 100 MB chunk placed before
// the description, which the open must skip without reading or holding it.

#include "bench/BenchBusyGame.h"
#include "BaseLib/LfsrCipher.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/PeSection.h"
#include "libs/savereader/Ledgerly.h"
#include "logic/Game.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

// The heap in use and its peak, counted by the program's own operator new,
// which the library's allocations reach too.
namespace HeapCount
{
std::atomic<uint64_t> g_uLive{0};
std::atomic<uint64_t> g_uPeak{0};
constexpr size_t PREFIX = 16;

void* Allocate(size_t size) noexcept
{
    auto* block = static_cast<uint8_t*>(std::malloc(size + PREFIX));
    if (!block)
        return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    const uint64_t live = g_uLive += size;
    for (uint64_t peak = g_uPeak; live > peak && !g_uPeak.compare_exchange_weak(peak, live);)
    {
    }
    return block + PREFIX;
}

void Free(void* p) noexcept
{
    if (!p)
        return;
    uint8_t* block = static_cast<uint8_t*>(p) - PREFIX;
    g_uLive -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

void* AllocateOrThrow(size_t size)
{
    void* p = Allocate(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}
}  // namespace HeapCount

void* operator new(size_t size) { return HeapCount::AllocateOrThrow(size); }
void* operator new[](size_t size) { return HeapCount::AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return HeapCount::Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return HeapCount::Allocate(size); }
void operator delete(void* p) noexcept { HeapCount::Free(p); }
void operator delete[](void* p) noexcept { HeapCount::Free(p); }
void operator delete(void* p, size_t) noexcept { HeapCount::Free(p); }
void operator delete[](void* p, size_t) noexcept { HeapCount::Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { HeapCount::Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { HeapCount::Free(p); }

namespace
{
namespace fs = std::filesystem;
using namespace BenchBusyGame;

constexpr uint64_t EXTRA_BYTES = uint64_t(100) << 20;

// The two saved games of the run, made once and removed at its end.
class CSavedFiles
{
public:
    CSavedFiles() : m_Folder(fs::temp_directory_path() / ("ks-ledgerly-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_Folder);
        const fs::path previous = fs::current_path();
        fs::current_path(m_Folder);
        bool saved = false;
        {
            SBusyGame game;
            if (game.m_bReady)
            {
                for (int i = 0; i < SAVE_AFTER_TICKS; ++i)
                {
                    ++game.m_Setup.m_pClock->m_uTick;
                    CGame::LogicTick();
                }
                saved = CGame::SaveGame("Bench.exe");
            }
        }
        fs::current_path(previous);
        if (saved)
            m_bReady = MakeLarger(m_Folder / "Save" / "Bench.exe", m_Folder / "Save" / "Larger.exe");
    }
    ~CSavedFiles()
    {
        std::error_code ignored;
        fs::remove_all(m_Folder, ignored);
    }

    bool IsReady() const { return m_bReady; }
    fs::path Path(bool larger) const { return m_Folder / "Save" / (larger ? "Larger.exe" : "Bench.exe"); }

private:
    // The file with a chunk of 100 MB of zeros (a hole on the disk) between
    // the container's header and the description.
    static bool MakeLarger(const fs::path& from, const fs::path& to)
    {
        std::ifstream in(from, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const uint32_t section = FindPeSection(bytes.data(), bytes.size(), "qormap");
        if (section == 0)
            return false;
        const uint32_t chunks = LittleEndian::Load32(bytes.data() + section) + 8;
        uint8_t header[24] = {};
        LittleEndian::Store16(header, 200);
        LittleEndian::Store32(header + 4, uint32_t(EXTRA_BYTES));
        CLfsrCipher().Process(header, sizeof(header));
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), chunks);
        out.write(reinterpret_cast<const char*>(header), sizeof(header));
        out.seekp(std::streamoff(EXTRA_BYTES), std::ios::cur);
        out.write(reinterpret_cast<const char*>(bytes.data() + chunks), std::streamsize(bytes.size() - chunks));
        return bool(out);
    }

    fs::path m_Folder;
    bool m_bReady = false;
};

const CSavedFiles& Files()
{
    static const CSavedFiles s_Files;
    return s_Files;
}

// A field of /proc/self/io.
uint64_t ProcField(const char* file, const std::string& name)
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name, 0) == 0)
            return std::stoull(line.substr(name.size()));
    return 0;
}

// One open with every query; the number of answers that came with status 0.
int OpenAndAsk(const std::u16string& path)
{
    int32_t error = -1;
    LDG_OpenSaveGameFile(path.c_str(), &error);
    int answered = 0;
    int32_t value = 0, status = -1;
    ksos::BSTR text = nullptr;
    LDG_GetSaveGameName(&text, &status);
    answered += status == 0;
    ksos::SysFreeString(text);
    for (int32_t slot = 0; slot < 8; ++slot)
    {
        LDG_GetNameOfPlayer(slot, &text, &status);
        answered += status == 0;
        ksos::SysFreeString(text);
    }
    for (void (*query)(int32_t*, int32_t*) : {LDG_GetNumberOfPlayers, LDG_IsMultiplayerSaveGame, LDG_GetMultiplayerCRC,
                                              LDG_GetDataBaseGameID, LDG_GetGameMode, LDG_IsClanGame})
    {
        query(&value, &status);
        answered += status == 0;
    }
    LDG_CloseSaveGameFile();
    return error == 0 ? answered : -1;
}

// Arg 0: the saved game as written; arg 1: the copy 100 MB larger.
void BM_OpenAndAskBusySavedGame(benchmark::State& state)
{
    const CSavedFiles& files = Files();
    if (!files.IsReady())
    {
        state.SkipWithError("the busy game was not saved");
        return;
    }
    const std::string narrow = files.Path(state.range(0) != 0).string();
    const std::u16string path(narrow.begin(), narrow.end());

    // One open measured apart: the bytes it reads (and a few hundred of the
    // counter's own file), and the most heap it holds above what the
    // process held before.
    const uint64_t readBefore = ProcField("/proc/self/io", "rchar:");
    const uint64_t liveBefore = HeapCount::g_uLive;
    HeapCount::g_uPeak = liveBefore;
    const int answered = OpenAndAsk(path);
    const uint64_t peak = HeapCount::g_uPeak - liveBefore;
    const uint64_t readBytes = ProcField("/proc/self/io", "rchar:") - readBefore;
    if (answered != 15)
    {
        state.SkipWithError("the saved game did not answer every query");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenAndAsk(path));
    const double fileBytes = double(fs::file_size(narrow));
    state.counters["file_kb"] = fileBytes / 1024.0;
    state.counters["read_kb"] = double(readBytes) / 1024.0;
    state.counters["read_share"] = double(readBytes) / fileBytes;
    state.counters["peak_heap_kb"] = double(peak) / 1024.0;
}
BENCHMARK(BM_OpenAndAskBusySavedGame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace
