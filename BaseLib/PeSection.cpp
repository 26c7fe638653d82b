/*
 * Walks the raw bytes from the DOS header to the PE header and on to the section table. Offsets
 * are widened to 64 bits before they are added, so a bounds check cannot wrap, and each check
 * comes before the reads it covers.
 */
#include "BaseLib/PeSection.h"

#include <cstring>

#include "BaseLib/LittleEndian.h"

namespace
{
constexpr uint16_t DOS_SIGNATURE = 0x5A4D;
constexpr uint32_t PE_SIGNATURE = 0x00004550;
constexpr uint64_t DOS_HEADER_SIZE = 64;
constexpr uint64_t NEW_HEADER_OFFSET = 0x3C;
// Signature, file header and the optional header of a 32-bit program: an
// image with fewer bytes there has no section table we can trust.
constexpr uint64_t PE32_HEADERS = 248;
constexpr uint64_t FILE_HEADER_END = 24;
constexpr uint64_t SECTION_ENTRY = 40;
constexpr uint64_t NAME_BYTES = 8;
constexpr uint32_t MIN_RAW_BYTES = 4;

uint32_t Word32(const uint8_t* p) { return LittleEndian::Load32(p); }
uint16_t Word16(const uint8_t* p) { return LittleEndian::Load16(p); }

// The bytes after a shorter name must be zero, so ".rda" does not match ".rdata"; a name of eight
// characters needs no terminator.
bool NameMatches(const uint8_t* entry, const char* name)
{
    const size_t length = std::strlen(name);
    if (length > NAME_BYTES)
        return false;
    for (size_t i = 0; i < NAME_BYTES; ++i)
        if (entry[i] != (i < length ? uint8_t(name[i]) : 0))
            return false;
    return true;
}
}  // namespace

uint32_t FindPeSection(const uint8_t* pImage, uint64_t size, const char* name)
{
    if (pImage == nullptr || name == nullptr || size < DOS_HEADER_SIZE || Word16(pImage) != DOS_SIGNATURE)
        return 0;
    const uint64_t pe = Word32(pImage + NEW_HEADER_OFFSET);
    if (pe + PE32_HEADERS > size || Word32(pImage + pe) != PE_SIGNATURE)
        return 0;
    const uint64_t sections = Word16(pImage + pe + 6);
    const uint64_t optionalSize = Word16(pImage + pe + 20);
    // The table follows the optional header at its stated size: with pe = 128 and optionalSize =
    // 224 it starts at 128 + 24 + 224 = 376.
    const uint64_t table = pe + FILE_HEADER_END + optionalSize;
    for (uint64_t i = 0; i < sections; ++i)
    {
        const uint64_t entry = table + i * SECTION_ENTRY;
        if (entry + SECTION_ENTRY > size)
            return 0;
        const uint8_t* p = pImage + entry;
        if (!NameMatches(p, name))
            continue;
        const uint32_t rawSize = Word32(p + 16);
        const uint32_t rawPosition = Word32(p + 20);
        // A matching entry that fails this does not end the search; a later one of the same name
        // may still be returned.
        if (rawPosition != 0 && rawSize >= MIN_RAW_BYTES && uint64_t(rawPosition) + MIN_RAW_BYTES <= size)
            return rawPosition;
    }
    return 0;
}
