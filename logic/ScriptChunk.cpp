/*
 * Turns the script part of a saved game into bytes and back. Write and Read walk the same sequence
 * of text, values and lists, with a marker around each part, so a change to one needs the same
 * change in the other. Read fills a local object and moves it into this one at the very end, so a
 * chunk that throws leaves the present state untouched.
 */
#include "logic/ScriptChunk.h"

#include <cstring>

#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"

namespace
{
constexpr uint32_t MARKER_BEGIN = 0x4131D90A;
constexpr uint32_t MARKER_TEXT_END = 0xF0CF0627;
constexpr uint32_t MARKER_VALUES = 0xF67E068A;
constexpr uint32_t MARKER_LISTS = 0x7F56F12D;
constexpr uint32_t MARKER_LIST = 0x04587050;
constexpr uint32_t MARKER_LISTS_END = 0x8D8F71B4;
constexpr uint32_t MARKER_END = 0xC46F76B0;
// A chunk read through another stream than memory cannot say how much is
// left; its text is bounded by this.
constexpr uint32_t MAX_STREAMED_TEXT = 64u << 20;

// For a memory chunk this is the exact rest; for other chunks it is a fixed bound that does not
// shrink as reading goes on.
uint32_t BytesLeft(IKZChunk& chunk)
{
    if (const auto* memory = dynamic_cast<const CKZMemChunk*>(&chunk))
        return memory->GetSize() - memory->GetPosition();
    return MAX_STREAMED_TEXT;
}
}  // namespace

void SScriptChunk::Write(IKZChunk& chunk) const
{
    chunk.WriteTag(MARKER_BEGIN);
    chunk.WriteInt(uint32_t(m_Text.size()));
    if (!m_Text.empty())
        chunk.Write(m_Text.data(), m_Text.size());
    chunk.WriteTag(MARKER_TEXT_END);
    chunk.WriteTag(MARKER_VALUES);
    chunk.WriteInt(SAVED_VALUES);
    uint8_t values[SAVED_VALUES * 8];
    // The doubles are copied as raw bytes, so the chunk holds them in the byte order of the
    // machine.
    std::memcpy(values, m_adValues.data(), sizeof(values));
    chunk.Write(values, sizeof(values));
    chunk.WriteTag(MARKER_LISTS);
    chunk.WriteInt(EVENT_LISTS);
    for (const SList& list : m_aLists)
    {
        // The count is clamped to 0..64 before it sizes the copy: -1 becomes 0 and 70 becomes 64.
        const int32_t count = list.iCount < 0 ? 0 : (list.iCount > int32_t(LIST_SIZE) ? int32_t(LIST_SIZE) : list.iCount);
        std::array<uint8_t, LIST_SIZE> bytes;
        bytes.fill(HOLE);
        std::memcpy(bytes.data(), list.aIndex.data(), size_t(count));
        chunk.WriteTag(MARKER_LIST);
        chunk.WriteInt(LIST_SIZE);
        chunk.WriteInt(uint32_t(count));
        chunk.Write(bytes.data(), bytes.size());
    }
    chunk.WriteTag(MARKER_LISTS_END);
    chunk.WriteTag(MARKER_END);
}

void SScriptChunk::Read(IKZChunk& chunk)
{
    SScriptChunk read;
    chunk.ReadTag(MARKER_BEGIN);
    // A length read as negative is above the signed range.
    const uint32_t length = chunk.ReadIntInRange(0, 0x7FFFFFFF);
    // Checked before the resize, so a false length cannot cause a huge allocation.
    if (length > BytesLeft(chunk))
        throw CKZInvalidMapException();
    read.m_Text.resize(length);
    if (length)
        chunk.Read(read.m_Text.data(), length);
    chunk.ReadTag(MARKER_TEXT_END);
    chunk.ReadTag(MARKER_VALUES);
    chunk.ReadIntInRange(SAVED_VALUES, SAVED_VALUES);
    uint8_t values[SAVED_VALUES * 8];
    chunk.Read(values, sizeof(values));
    std::memcpy(read.m_adValues.data(), values, sizeof(values));
    chunk.ReadTag(MARKER_LISTS);
    // Fewer than 22 lists are accepted; the remaining ones keep their default of no entries.
    const uint32_t lists = chunk.ReadIntInRange(0, EVENT_LISTS);
    for (uint32_t i = 0; i < lists; ++i)
    {
        SList& list = read.m_aLists[i];
        chunk.ReadTag(MARKER_LIST);
        chunk.ReadIntInRange(LIST_SIZE, LIST_SIZE);
        list.iCount = int32_t(chunk.ReadIntInRange(0, LIST_SIZE));
        std::array<uint8_t, LIST_SIZE> bytes;
        chunk.Read(bytes.data(), bytes.size());
        bool seen[LIST_SIZE] = {};
        for (int32_t position = 0; position < list.iCount; ++position)
        {
            const uint8_t index = bytes[size_t(position)];
            // A hole below the count keeps its position and may occur repeatedly. With count 3 and
            // bytes 5, FF, 7 the entries 5 and 7 stay at positions 0 and 2; 5, FF, 5 is refused.
            if (index == HOLE)
                continue;
            if (index >= LIST_SIZE || seen[index])
                throw CKZInvalidMapException();
            seen[index] = true;
            list.aIndex[size_t(position)] = index;
        }
    }
    chunk.ReadTag(MARKER_LISTS_END);
    chunk.ReadTag(MARKER_END);
    // The type test is needed because BytesLeft gives other chunks a constant that is not zero,
    // which would refuse them all.
    if (BytesLeft(chunk) != 0 && dynamic_cast<const CKZMemChunk*>(&chunk))
        throw CKZInvalidMapException();
    *this = std::move(read);
}
