#pragma once
// One loaded graphics file set: the graphics data and palette data (mapped
// or read into a buffer) and the index tables that lead from an entry
// through its directions and frames to a sprite. The files hold 32-bit
// offsets; the tables keep them resolved as entry numbers (directions,
// animations) or byte offsets (frames into the graphics data, palette index
// into the palette data). Entry number 0 / offset 20, the first entry
// behind the target's header, is what the look-ups treat as empty.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseLib/FileEx.h"

struct SGfxTable
{
    bool m_bLoaded = false;
    std::vector<uint32_t> m_Entries;

    uint32_t GetCount() const { return uint32_t(m_Entries.size()); }
    void Clear()
    {
        m_bLoaded = false;
        m_Entries.clear();
        m_Entries.shrink_to_fit();
    }
};

struct SGfxFileSet
{
    // Graphics data: a mapped file kept open, or the bytes read into a buffer.
    std::unique_ptr<CFileEx> m_pGraphicsFile;
    std::vector<uint8_t> m_GraphicsBuffer;
    const uint8_t* m_pGraphics = nullptr;
    size_t m_uGraphicsSize = 0;
    // Palette data, always mapped.
    std::unique_ptr<CFileEx> m_pPaletteFile;
    const uint8_t* m_pPalette = nullptr;
    size_t m_uPaletteSize = 0;

    SGfxTable m_Frames;        // byte offsets into the graphics data
    SGfxTable m_Directions;    // frame-table entry numbers
    SGfxTable m_Animations;    // direction-table entry numbers
    SGfxTable m_Groups;        // the file's values, unchanged
    SGfxTable m_PaletteIndex;  // byte offsets into the palette data

    // The first damage loading met and tolerated (a wrong header value, a
    // table cut inside an entry, entries outside their target), in words
    // with the file named; empty for an intact set.
    std::string m_Fault;
};
