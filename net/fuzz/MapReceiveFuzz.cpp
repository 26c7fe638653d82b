// A hostile host's map transfer: a fuzzed name and size start the receiver,
// then fuzzed pieces arrive. Nothing may be written anywhere but under
// Map/Received of the game folder, and a refused name or size starts nothing.
//
// Input: name length (1 byte), the name, the size (4 bytes), whether the
// map check passes (1 byte), then pieces of 3 bytes: a signed 16-bit index
// and the byte every data byte of the piece holds.

#include "net/MapTransfer.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace MapTransfer;

namespace
{
// Every file below the scratch folder lies under the game folder's
// Map/Received; nothing outside the game folder at all.
void CheckWrittenPlaces(const fs::path& scratch, const fs::path& game)
{
    const fs::path received = game / "Map" / "Received";
    for (const auto& entry : fs::recursive_directory_iterator(scratch))
    {
        if (entry.is_directory())
        {
            const std::string path = entry.path().string();
            if (path != game.string() && path != (game / "Map").string() && path != received.string())
                __builtin_trap();
            continue;
        }
        if (entry.path().parent_path() != received) __builtin_trap();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6) return 0;
    const size_t nameBytes = data[0];
    if (size < 1 + nameBytes + 5) return 0;
    const std::string name(reinterpret_cast<const char*>(data + 1), nameBytes);
    const uint8_t* p = data + 1 + nameBytes;
    uint32_t raw = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    const bool checkPasses = p[4] & 1;
    p += 5;
    const size_t rest = size - size_t(p - data);

    // Sizes that may be taken are kept small so that a run stays fast.
    const uint32_t mapSize = IsReceivableSize(raw) ? 1 + raw % (PIECE_BYTES * 16) : raw;

    const char* tmp = std::getenv("TMPDIR");
    const fs::path scratch = fs::path(tmp && *tmp ? tmp : "/tmp") / ("ks-map-receive-" + std::to_string(::getpid()));
    // Nothing is made beforehand: the receiver makes its own folder, and a
    // run that writes nothing touches no disk.
    const fs::path game = scratch / "game";

    CReceiver receiver(game.string(), [checkPasses](const std::string&, uint32_t) { return checkPasses; });
    const bool started = receiver.Start(name, mapSize, 0);
    if (started != (IsReceivableName(name) && IsReceivableSize(mapSize))) __builtin_trap();
    bool completed = false;
    for (size_t at = 0; at + 3 <= rest; at += 3)
    {
        NetWire::SMapChunk piece;
        piece.m_iIndex = int16_t(uint16_t(p[at] | p[at + 1] << 8));
        piece.m_abyBytes.fill(p[at + 2]);
        const EPiece taken = receiver.TakePiece(piece);
        if (!started && taken != EPiece::IGNORED) __builtin_trap();
        if (taken == EPiece::COMPLETE) completed = true;
        if (taken == EPiece::COMPLETE || taken == EPiece::FAILED) break;
    }
    if (fs::exists(scratch)) CheckWrittenPlaces(scratch, game);
    if (completed && (!checkPasses || !fs::exists(receiver.WrittenPath()) ||
                      fs::file_size(receiver.WrittenPath()) != mapSize))
        __builtin_trap();
    std::error_code ignored;
    if (fs::exists(scratch)) fs::remove_all(scratch, ignored);
    return 0;
}
