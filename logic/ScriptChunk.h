#pragma once
// Chunk 131 of a saved game, the map script's part: the script text, the
// nine numbers Vars.Save1..9 and the 22 event subscription lists. This is
// the chunk's byte form only; the script manager fills it from its state
// and puts a loaded one back.

#include <array>
#include <cstdint>
#include <string>

class IKZChunk;

struct SScriptChunk
{
    static constexpr uint16_t CHUNK_ID = 131;
    static constexpr uint32_t SAVED_VALUES = 9;
    static constexpr uint32_t EVENT_LISTS = 22;
    static constexpr uint32_t LIST_SIZE = 64;
    // The registry holds at most 64 functions; 0xFF marks a hole.
    static constexpr uint8_t HOLE = 0xFF;

    struct SList
    {
        int32_t iCount = 0;
        std::array<uint8_t, LIST_SIZE> aIndex;
        SList() { aIndex.fill(HOLE); }
    };

    std::string m_Text;
    std::array<double, SAVED_VALUES> m_adValues{};
    std::array<SList, EVENT_LISTS> m_aLists{};

    // Writes the chunk; the bytes of a list past its count are written as
    // holes.
    void Write(IKZChunk& chunk) const;
    // Reads a chunk whole or throws CKZInvalidMapException: a wrong marker,
    // a size other than 9 or 64, a count out of its range, a text longer
    // than the rest, an index byte (below the list's count) neither a hole
    // nor below 64 or given twice, or bytes after the end. Lists past the
    // count read are empty; bytes of a list past its count are holes.
    void Read(IKZChunk& chunk);
};
