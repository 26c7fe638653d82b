#pragma once
// Small 32-bit program images written by the tests: a DOS header, the PE
// signature and file header, an optional header of a chosen size and a
// section table, each field where a reader of such files looks for it.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct SSyntheticSection
{
    std::string m_Name;  // at most 8 bytes, zero-filled
    uint32_t m_uRawSize = 512;
    uint32_t m_uRawPosition = 0;
};

struct SSyntheticPe
{
    uint32_t m_uSize = 6656;
    uint32_t m_uPeOffset = 0x80;
    uint16_t m_uOptionalSize = 224;
    std::vector<SSyntheticSection> m_Sections;
    uint16_t m_uCountOverride = 0;  // a section count other than the table's

    std::vector<uint8_t> Build() const
    {
        std::vector<uint8_t> image(m_uSize, 0);
        Put16(image, 0, 0x5A4D);
        Put32(image, 0x3C, m_uPeOffset);
        Put32(image, m_uPeOffset, 0x00004550);
        Put16(image, m_uPeOffset + 4, 0x014C);
        Put16(image, m_uPeOffset + 6, m_uCountOverride ? m_uCountOverride : uint16_t(m_Sections.size()));
        Put16(image, m_uPeOffset + 20, m_uOptionalSize);
        uint64_t entry = uint64_t(m_uPeOffset) + 24 + m_uOptionalSize;
        for (const SSyntheticSection& s : m_Sections)
        {
            if (entry + 40 <= image.size())
            {
                std::memcpy(image.data() + entry, s.m_Name.data(), s.m_Name.size() < 8 ? s.m_Name.size() : 8);
                Put32(image, entry + 16, s.m_uRawSize);
                Put32(image, entry + 20, s.m_uRawPosition);
            }
            entry += 40;
        }
        return image;
    }

    static void Put16(std::vector<uint8_t>& image, uint64_t at, uint16_t value)
    {
        if (at + 2 <= image.size())
            for (int i = 0; i < 2; ++i)
                image[at + i] = uint8_t(value >> (8 * i));
    }
    static void Put32(std::vector<uint8_t>& image, uint64_t at, uint32_t value)
    {
        if (at + 4 <= image.size())
            for (int i = 0; i < 4; ++i)
                image[at + i] = uint8_t(value >> (8 * i));
    }
};

// The shipped stub's layout: 6656 bytes, its qormap section's raw data at
// 2560, behind two other sections.
inline SSyntheticPe StubLikePe()
{
    SSyntheticPe pe;
    pe.m_Sections = {{".text", 1024, 1024}, {".rdata", 512, 2048}, {"qormap", 512, 2560}, {".rsrc", 1024, 3072}};
    return pe;
}
