/*
 * Moves a map file between machines in numbered pieces, with the whole file held in memory at both
 * ends. CSender copies the file at Request, and each Pass hands one piece per busy slot to the
 * send callback. CReceiver must be opened with Start; TakePiece then fills its buffer in whatever
 * order pieces come, and the last missing one makes it write, check and install the file and close
 * the transfer.
 */
#include "net/MapTransfer.h"

#include "platform/os/ReplaceOnCommit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <utility>

namespace MapTransfer
{
bool IsReceivableName(std::string_view name)
{
    // Five characters leave at least one before the ending, and the upper bound leaves room for
    // the field's closing zero.
    if (name.size() < 5 || name.size() >= NetWire::MAP_NAME_BYTES || name.front() == '.') return false;
    for (char c : name)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        // Without separators or a colon the name cannot lead out of the received folder when
        // TargetPath joins it on.
        if (u < 32 || u == 127 || c == '/' || c == '\\' || c == ':') return false;
    }
    std::string ending(name.substr(name.size() - 4));
    for (char& c : ending) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".map";
}

bool IsReceivableName(std::span<const uint8_t> field)
{
    const size_t limit = std::min(field.size(), NetWire::MAP_NAME_BYTES);
    const auto zero = std::find(field.begin(), field.begin() + std::ptrdiff_t(limit), uint8_t(0));
    if (zero == field.begin() + std::ptrdiff_t(limit)) return false;
    return IsReceivableName(std::string_view(reinterpret_cast<const char*>(field.data()), size_t(zero - field.begin())));
}

CReceiver::CReceiver(std::string gameFolder, TMapCheck check)
    : m_GameFolder(std::move(gameFolder)), m_Check(std::move(check))
{
}

std::string CReceiver::TargetPath(const std::string& gameFolder, const std::string& name)
{
    return gameFolder + "/" + RECEIVED_FOLDER + "/" + name;
}

bool CReceiver::Start(const std::string& name, uint32_t size, uint32_t expectedCheck)
{
    if (m_bReceiving)
    {
        m_LastError = "a transfer is running";
        return false;
    }
    if (!IsReceivableName(name))
    {
        m_LastError = "the map file name is not a plain .map name";
        return false;
    }
    if (!IsReceivableSize(size))
    {
        m_LastError = "the map file size is out of range (" + std::to_string(size) + ")";
        return false;
    }
    try
    {
        m_Buffer.assign(size, 0);
        m_Flags.assign(PieceCount(size), 0);
    }
    catch (const std::bad_alloc&)
    {
        // The first buffer may already be allocated when the second fails, so Cancel frees both.
        Cancel();
        m_LastError = "no memory for the map file";
        return false;
    }
    m_Name = name;
    m_uSize = size;
    m_uCheck = expectedCheck;
    m_uReceived = 0;
    m_uExpected = PieceCount(size);
    m_bReceiving = true;
    m_WrittenPath.clear();
    m_LastError.clear();
    return true;
}

void CReceiver::Cancel()
{
    m_bReceiving = false;
    // Swapping with an empty vector gives the memory back, which clear would not. m_LastError is
    // left alone, as TakePiece cancels after a failed Write.
    std::vector<uint8_t>().swap(m_Buffer);
    std::vector<uint8_t>().swap(m_Flags);
    m_uReceived = m_uExpected = 0;
}

EPiece CReceiver::TakePiece(const NetWire::SMapChunk& piece)
{
    if (!m_bReceiving || piece.m_iIndex < 0 || uint32_t(piece.m_iIndex) >= m_uExpected) return EPiece::IGNORED;
    const uint32_t index = uint32_t(piece.m_iIndex);
    // A repeat must not count twice, or m_uReceived would reach m_uExpected with a gap still in
    // the buffer.
    if (m_Flags[index]) return EPiece::IGNORED;
    const size_t at = size_t(index) * PIECE_BYTES;
    // The last piece is copied only as far as the file goes: with a size of PIECE_BYTES + 10,
    // index 1 copies 10 bytes.
    const size_t bytes = std::min(PIECE_BYTES, size_t(m_uSize) - at);
    std::memcpy(m_Buffer.data() + at, piece.m_abyBytes.data(), bytes);
    m_Flags[index] = 1;
    if (++m_uReceived < m_uExpected) return EPiece::TAKEN;
    // Write needs the buffer, so Cancel comes after it. A failure also drops every piece, and a
    // new Start is needed.
    const bool written = Write();
    Cancel();
    return written ? EPiece::COMPLETE : EPiece::FAILED;
}

bool CReceiver::Write()
{
    const std::string folder = m_GameFolder + "/" + RECEIVED_FOLDER;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        m_LastError = "cannot make the folder " + folder + ": " + error.message();
        return false;
    }
    const std::string target = TargetPath(m_GameFolder, m_Name);
    ksos::CReplaceOnCommit file(target);
    FILE* out = std::fopen(file.TemporaryPath().c_str(), "wb");
    if (!out)
    {
        m_LastError = "cannot write " + target;
        return false;
    }
    const bool wrote = std::fwrite(m_Buffer.data(), 1, m_Buffer.size(), out) == m_Buffer.size();
    // A full disk may show only when the file is closed.
    const bool closed = std::fclose(out) == 0;
    if (!wrote || !closed)
    {
        m_LastError = "cannot write " + target + " (disk full?)";
        return false;
    }
    // The check reads the closed temporary file, before Commit puts it in the target's place. With
    // no check function set, every map is refused.
    if (!m_Check || !m_Check(file.TemporaryPath(), m_uCheck))
    {
        m_LastError = "the received map fails the map check";
        return false;
    }
    if (!file.Commit())
    {
        m_LastError = "cannot replace " + target;
        return false;
    }
    m_WrittenPath = target;
    return true;
}

CSender::CSender(TBusy busy, TStatus status, TSend send)
    : m_Busy(std::move(busy)), m_Status(std::move(status)), m_Send(std::move(send))
{
}

bool CSender::Request(int slot, std::span<const uint8_t> mapFile)
{
    // The size is capped before it is narrowed to 32 bits; otherwise a file of 4 GiB + 100 bytes
    // would pass as 100.
    if (slot < 0 || slot >= SLOTS || Sending(slot) || !IsReceivableSize(uint32_t(std::min<size_t>(mapFile.size(), MAX_MAP_BYTES + 1))))
        return false;
    SSend& send = m_aSends[size_t(slot)];
    send.m_File.assign(mapFile.begin(), mapFile.end());
    send.m_uPieces = PieceCount(uint32_t(mapFile.size()));
    send.m_uNext = 0;
    if (m_iActive++ == 0 && m_Busy) m_Busy(1);
    if (m_Status) m_Status(slot, 1);
    return true;
}

void CSender::Pass()
{
    for (int slot = 0; slot < SLOTS; ++slot)
    {
        SSend& send = m_aSends[size_t(slot)];
        if (send.m_File.empty()) continue;
        if (send.m_uNext >= send.m_uPieces)
        {
            // A slot closes on the pass after its last piece, so 3 pieces take 4 passes.
            Finish(slot);
            continue;
        }
        NetWire::SMapChunk piece;
        piece.m_iIndex = int32_t(send.m_uNext);
        const size_t at = size_t(send.m_uNext) * PIECE_BYTES;
        const size_t bytes = std::min(PIECE_BYTES, send.m_File.size() - at);
        std::memcpy(piece.m_abyBytes.data(), send.m_File.data() + at, bytes);
        ++send.m_uNext;
        if (m_Send) m_Send(slot, piece);
    }
}

void CSender::Drop(int slot)
{
    if (Sending(slot)) Finish(slot);
}

void CSender::Finish(int slot)
{
    SSend& send = m_aSends[size_t(slot)];
    std::vector<uint8_t>().swap(send.m_File);
    send.m_uPieces = send.m_uNext = 0;
    if (m_Status) m_Status(slot, 0);
    // The count falls only after the status callback, so a Request for another slot made inside it
    // takes the count from 1 to 2 and back to 1, and busy is not reported off.
    if (--m_iActive == 0 && m_Busy) m_Busy(0);
}
}  // namespace MapTransfer
