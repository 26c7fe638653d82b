#pragma once
// Sending a map file to the clients that lack it, and receiving one.
//
// The file goes in pieces of 768 bytes, ⌈size ÷ 768⌉ of them; the last
// piece is padded with zeros on the wire and only its remainder is kept.
// The host sends one piece per receiving slot on each pass of its periodic
// work, to at most eight slots at once.
//
// The sender is a stranger to the receiver: the name it gives must be a
// plain file name ending in ".map", the size must lie in 1 byte to 64 MiB,
// and the file is written only under "Map/Received/" of the game folder,
// through a temporary file that replaces the target once the whole file
// is written and passes the map check. A map of the user's own is never
// touched. Every failure answers the text number of the message to show
// (1753) and leaves nothing behind.

#include "net/NetWire.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace MapTransfer
{
constexpr size_t PIECE_BYTES = NetWire::MAP_CHUNK_DATA_BYTES;
constexpr uint32_t MAX_MAP_BYTES = 64u * 1024 * 1024;
constexpr int FAILED_TEXT = 1753;
constexpr const char* RECEIVED_FOLDER = "Map/Received";
constexpr int SLOTS = NetWire::MAX_PLAYERS;

constexpr uint32_t PieceCount(uint32_t size) { return size / PIECE_BYTES + (size % PIECE_BYTES ? 1 : 0); }

// A plain file name ending in ".map" (any case): no folder part, no
// drive, no control character, not starting with a dot.
bool IsReceivableName(std::string_view name);
// The same for a name field as it arrives: its zero must lie within
// the field's first 256 bytes.
bool IsReceivableName(std::span<const uint8_t> field);
constexpr bool IsReceivableSize(uint32_t size) { return size >= 1 && size <= MAX_MAP_BYTES; }

// Checks the written file (at a temporary path) against the map check
// value of the game; the session passes the game description's check.
using TMapCheck = std::function<bool(const std::string& path, uint32_t expected)>;

enum class EPiece
{
    IGNORED,   // not receiving, out of range, or a repeat
    TAKEN,
    COMPLETE,  // the last piece: the file is written and checked
    FAILED,    // the last piece, but the file could not be written or failed the check
};

class CReceiver
{
public:
    // gameFolder holds "Map/"; the file goes to gameFolder/Map/Received/name.
    CReceiver(std::string gameFolder, TMapCheck check);

    // Starts receiving; false (with nothing started) for a name or size the
    // rule refuses, a running transfer, or memory that cannot be had.
    bool Start(const std::string& name, uint32_t size, uint32_t expectedCheck);
    EPiece TakePiece(const NetWire::SMapChunk& piece);
    // Frees the transfer without writing anything.
    void Cancel();

    bool Receiving() const { return m_bReceiving; }
    uint32_t Received() const { return m_uReceived; }
    uint32_t Expected() const { return m_uExpected; }
    // Where a completed file was written.
    const std::string& WrittenPath() const { return m_WrittenPath; }
    // The reason of the last refusal or failure, for the trace.
    const std::string& LastError() const { return m_LastError; }

    static std::string TargetPath(const std::string& gameFolder, const std::string& name);

private:
    bool Write();

    std::string m_GameFolder;
    TMapCheck m_Check;
    std::string m_Name;
    uint32_t m_uSize = 0;
    uint32_t m_uCheck = 0;
    std::vector<uint8_t> m_Buffer;
    std::vector<uint8_t> m_Flags;
    uint32_t m_uReceived = 0;
    uint32_t m_uExpected = 0;
    bool m_bReceiving = false;
    std::string m_WrittenPath;
    std::string m_LastError;
};

// The host's sends, one per slot.
class CSender
{
public:
    // The interface event 77: 1 when the first of several sends starts,
    // 0 when the last one ends.
    using TBusy = std::function<void(int running)>;
    // Slot status changes: 1 while its map goes, 0 after.
    using TStatus = std::function<void(int slot, int status)>;
    // One piece to send to a slot.
    using TSend = std::function<void(int slot, const NetWire::SMapChunk& piece)>;

    CSender(TBusy busy, TStatus status, TSend send);

    // A request from a slot (-1: the sender holds no slot, and is
    // ignored); a repeat while its send runs changes nothing. false when
    // nothing started.
    bool Request(int slot, std::span<const uint8_t> mapFile);
    // One pass: one piece to every slot with a send; a slot whose pieces
    // all went is freed.
    void Pass();
    // Ends a slot's send now (the player left).
    void Drop(int slot);

    int ActiveSends() const { return m_iActive; }
    bool Sending(int slot) const { return slot >= 0 && slot < SLOTS && !m_aSends[size_t(slot)].m_File.empty(); }

private:
    struct SSend
    {
        std::vector<uint8_t> m_File;
        uint32_t m_uPieces = 0;
        uint32_t m_uNext = 0;
    };
    void Finish(int slot);

    std::array<SSend, SLOTS> m_aSends{};
    int m_iActive = 0;
    TBusy m_Busy;
    TStatus m_Status;
    TSend m_Send;
};
}  // namespace MapTransfer
