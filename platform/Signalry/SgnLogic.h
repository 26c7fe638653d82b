#pragma once
// The event library's logic event: an event with three more flag bytes,
// an optional buffer of 16-bit entity ids (allocated with the plain
// allocator, passed on by pointer: copies share it, and whoever consumes
// the event frees it once with FreeIds), and the issuing player. Player
// commands and interface events of the game travel as this record.
//
// Serial form (little-endian): type, first and second parameter, time
// stamp (4 bytes each), the four flag bytes, the id buffer size in bytes
// (2 bytes), the player and the byte after it, then the ids.

#include "platform/Signalry/ISignalry.h"

#include <cstddef>
#include <cstdint>

class CSgn_Logic : public CSgn_Event
{
public:
    static constexpr size_t HEADER_BYTES = 24;
    // 100 ids.
    static constexpr uint16_t MAX_ID_BYTES = 200;

    CSgn_Logic() = default;
    CSgn_Logic(uint32_t type, int32_t param1, int32_t param2, uint8_t player);

    uint16_t GetIdCount() const { return uint16_t(m_uIdBytes / 2); }
    // A new buffer of count ids (at most 100 are taken) copied from ids; an
    // earlier buffer of this record is freed first.
    void SetIds(const uint16_t* ids, size_t count);
    // Frees the id buffer and clears the pointer and size.
    void FreeIds();

    void SaveHeader(uint8_t (&out)[HEADER_BYTES]) const;
    // The header fields, the record without ids; false (record unchanged)
    // for an odd id size or one above 200. The ids follow the header: the
    // caller reads idCount ids and hands them to SetIds.
    bool LoadHeader(const uint8_t (&in)[HEADER_BYTES], uint16_t& idCount);

    uint8_t m_abyMoreFlags[3] = {};
    uint16_t* m_pIds = nullptr;
    uint16_t m_uIdBytes = 0;
    uint8_t m_byPlayer = 0;
    uint8_t m_byAfterPlayer = 0;
};
