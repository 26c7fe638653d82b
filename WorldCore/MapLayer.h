#pragma once
// Plain map layers: one element per cell in a flat array indexed by
// x + y * width, so the graphics library and the tiling can read the cells
// directly.

#include <cstdint>
#include <cstring>
#include <memory>

#include "BaseLib/ByteFieldReader.h"
#include "BaseLib/ByteFieldWriter.h"
#include "BaseLib/LittleEndian.h"

namespace KZ { class CMapFile; }

// One cell of the render layer as the graphics library reads it.
struct T_GFX_MAP_ELEMENT
{
    uint8_t m_byHeight;          // byte 0: terrain height
    uint8_t m_byGroundType;      // byte 1: ground type (0..8 water)
    uint8_t m_byLandscapeFlags;  // byte 2: 0x40 dark land
    uint8_t m_byGfxInfo;         // byte 3: fog display bits 0-5, border flag bit 7
};
static_assert(sizeof(T_GFX_MAP_ELEMENT) == 4);

// Fixed-width little-endian storage of one layer element in a chunk.
template <typename T> struct TLayerElementCodec;

template <> struct TLayerElementCodec<uint8_t>
{
    static constexpr size_t SIZE = 1;
    static void Put(uint8_t* dst, uint8_t v) { dst[0] = v; }
    static uint8_t Get(const uint8_t* src) { return src[0]; }
};

template <> struct TLayerElementCodec<uint16_t>
{
    static constexpr size_t SIZE = 2;
    static void Put(uint8_t* dst, uint16_t v) { LittleEndian::Store16(dst, v); }
    static uint16_t Get(const uint8_t* src) { return LittleEndian::Load16(src); }
};

template <> struct TLayerElementCodec<T_GFX_MAP_ELEMENT>
{
    static constexpr size_t SIZE = 4;

    template <class TSelf, class TVisitor>
    static void Fields(TSelf& element, TVisitor& v)
    {
        v.Field(element.m_byHeight);
        v.Field(element.m_byGroundType);
        v.Field(element.m_byLandscapeFlags);
        v.Field(element.m_byGfxInfo);
    }
    static void Put(uint8_t* dst, const T_GFX_MAP_ELEMENT& v)
    {
        CByteFieldWriter writer(dst, SIZE);
        Fields(v, writer);
    }
    static T_GFX_MAP_ELEMENT Get(const uint8_t* src)
    {
        CByteFieldReader reader(src, SIZE);
        T_GFX_MAP_ELEMENT element{};
        Fields(element, reader);
        return element;
    }
};

template <typename T>
class TMap
{
public:
    TMap(int width, int height)
        : m_iWidth(width), m_iHeight(height),
          m_pCells(std::make_unique<T[]>(size_t(width) * size_t(height)))
    {
    }
    virtual ~TMap() = default;
    TMap(const TMap&) = delete;
    TMap& operator=(const TMap&) = delete;

    // Reads the layer from a chunk of the container; a missing chunk or one
    // shorter than width x height elements throws CKZInvalidMapException.
    void Load(KZ::CMapFile& file, int chunkId);
    // Writes the raw cell array as one chunk.
    void Save(KZ::CMapFile& file, int chunkId) const;

    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    size_t GetCellCount() const { return size_t(m_iWidth) * size_t(m_iHeight); }
    T* GetCells() { return m_pCells.get(); }
    const T* GetCells() const { return m_pCells.get(); }
    T& operator[](size_t cell) { return m_pCells[cell]; }
    const T& operator[](size_t cell) const { return m_pCells[cell]; }
    T& At(int x, int y) { return m_pCells[size_t(x) + size_t(y) * size_t(m_iWidth)]; }
    const T& At(int x, int y) const { return m_pCells[size_t(x) + size_t(y) * size_t(m_iWidth)]; }
    void Clear() { std::memset(static_cast<void*>(m_pCells.get()), 0, GetCellCount() * sizeof(T)); }

protected:
    int m_iWidth;
    int m_iHeight;
    std::unique_ptr<T[]> m_pCells;
};

template <typename T>
class TFlagMap : public TMap<T>
{
public:
    using TMap<T>::TMap;
};

class CRenderMap : public TMap<T_GFX_MAP_ELEMENT>
{
public:
    using TMap<T_GFX_MAP_ELEMENT>::TMap;
};

// Bits 0-2 move cost, bits 3-7 walk count.
class CWalkCountMoveCostMap : public TMap<uint8_t>
{
public:
    using TMap<uint8_t>::TMap;

    static constexpr uint8_t MOVE_COST_MASK = 0x07;
    uint8_t GetMoveCost(size_t cell) const { return m_pCells[cell] & MOVE_COST_MASK; }
    uint8_t GetWalkCount(size_t cell) const { return m_pCells[cell] >> 3; }
    void SetMoveCost(size_t cell, uint8_t cost) { m_pCells[cell] = uint8_t((m_pCells[cell] & ~MOVE_COST_MASK) | (cost & MOVE_COST_MASK)); }
    void SetWalkCount(size_t cell, uint8_t count) { m_pCells[cell] = uint8_t((m_pCells[cell] & MOVE_COST_MASK) | count << 3); }
};
