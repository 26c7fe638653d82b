/*
 * Writes and reads the script chunk while carrying nothing but the script text. The text lives in
 * one static string shared by all instances: SetMapScript or Load fills it and Save writes it out.
 * The byte sequence matches that of SScriptChunk, so the markers and sizes of the two must stay
 * equal.
 */
#include "logic/ScriptChunkStandIn.h"

#include <array>
#include <utility>

#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"

namespace
{
constexpr uint32_t MARKER_BEGIN = 0x4131D90A;
constexpr uint32_t MARKER_TEXT_END = 0xF0CF0627;
constexpr uint32_t MARKER_VALUES = 0xF67E068A;
constexpr uint32_t MARKER_LISTS = 0x7F56F12D;
constexpr uint32_t MARKER_LIST = 0x04587050;
constexpr uint32_t MARKER_LISTS_END = 0x8D8F71B4;
constexpr uint32_t MARKER_END = 0xC46F76B0;
// The longest script text a map may carry.
constexpr uint32_t MAX_TEXT = 16u << 20;

// Created on first use, so it is ready even for a call made during static initialisation.
std::string& MapScript()
{
    static std::string text;
    return text;
}

// Tests bytes rather than numbers, so a stored double of -0.0 is refused too, since its sign bit
// is set.
void ExpectZeros(const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != 0)
            throw CKZInvalidMapException();
}
}  // namespace

void CScriptChunkStandIn::SetMapScript(std::string text) { MapScript() = std::move(text); }

const std::string& CScriptChunkStandIn::GetMapScript() { return MapScript(); }

void CScriptChunkStandIn::Save(IKZChunk& chunk)
{
    const std::string& text = MapScript();
    chunk.WriteTag(MARKER_BEGIN);
    chunk.WriteInt(uint32_t(text.size()));
    if (!text.empty())
        chunk.Write(text.data(), text.size());
    chunk.WriteTag(MARKER_TEXT_END);
    chunk.WriteTag(MARKER_VALUES);
    chunk.WriteInt(SAVED_VALUES);
    const std::array<uint8_t, SAVED_VALUES * 8> zeros{};
    chunk.Write(zeros.data(), zeros.size());
    chunk.WriteTag(MARKER_LISTS);
    chunk.WriteInt(EVENT_LISTS);
    // These bytes are zero, not the hole value 0xFF; with a count of 0 SScriptChunk::Read does not
    // look at them.
    const std::array<uint8_t, LIST_SIZE> indices{};
    for (uint32_t list = 0; list < EVENT_LISTS; ++list)
    {
        chunk.WriteTag(MARKER_LIST);
        chunk.WriteInt(LIST_SIZE);
        chunk.WriteInt(0);
        chunk.Write(indices.data(), indices.size());
    }
    chunk.WriteTag(MARKER_LISTS_END);
    chunk.WriteTag(MARKER_END);
}

void CScriptChunkStandIn::Load(IKZChunk& chunk)
{
    chunk.ReadTag(MARKER_BEGIN);
    // The range bounds the length before the string is allocated, so a damaged chunk can ask for
    // at most 16 MiB.
    std::string text(chunk.ReadIntInRange(0, MAX_TEXT), '\0');
    if (!text.empty())
        chunk.Read(text.data(), text.size());
    chunk.ReadTag(MARKER_TEXT_END);
    chunk.ReadTag(MARKER_VALUES);
    chunk.ReadIntInRange(SAVED_VALUES, SAVED_VALUES);
    // Without scripts no value was ever set, and no event has a listener.
    std::array<uint8_t, SAVED_VALUES * 8> values{};
    chunk.Read(values.data(), values.size());
    ExpectZeros(values.data(), values.size());
    chunk.ReadTag(MARKER_LISTS);
    const uint32_t lists = chunk.ReadIntInRange(0, EVENT_LISTS);
    for (uint32_t list = 0; list < lists; ++list)
    {
        chunk.ReadTag(MARKER_LIST);
        chunk.ReadIntInRange(LIST_SIZE, LIST_SIZE);
        // The only count allowed is 0, as there is nowhere to keep a subscription.
        chunk.ReadIntInRange(0, 0);
        std::array<uint8_t, LIST_SIZE> indices{};
        // Read only to move past the 64 bytes; their content is not checked.
        chunk.Read(indices.data(), indices.size());
    }
    chunk.ReadTag(MARKER_LISTS_END);
    chunk.ReadTag(MARKER_END);
    // Replaced last, so a chunk that throws on the way leaves the previous text in place.
    MapScript() = std::move(text);
}
