#pragma once
// A byte per cell for a map where almost every cell holds the default value:
// one sorted singly linked list per row, nodes taken from a shared pool so
// that no insertion allocates on its own.

#include <cstdint>
#include <vector>

namespace KZ { class CMapFile; }

template <typename T>
class TSparseMap
{
public:
    TSparseMap(int width, int height);
    virtual ~TSparseMap() = default;

    void SelectRow(int row);
    // Value of the selected row at the column; the default when absent.
    T GetInRow(int column);
    // Puts a node in front of the first node of the row whose column is not
    // below the given column; an existing node of that column is not looked
    // for, so it stays behind the new one and is shadowed by it.
    void Insert(int column, int row, T value);
    // Every node back to the pool, every row empty.
    void ClearAll();

    // Chunk of 12-byte records {value, 3 spare bytes, column u32, row u32},
    // row by row in column order, closed by a record of value 0.
    void Load(KZ::CMapFile& file, int chunkId);
    void Save(KZ::CMapFile& file, int chunkId) const;

    int GetWidth() const { return m_iWidth; }
    int GetRowCount() const { return m_iRows; }
    int GetNodeCount() const { return m_iNodeCount; }

protected:
    struct SNode
    {
        uint32_t m_uColumn;
        uint32_t m_uNext;  // index into the pool, NONE for the tail
        T m_Value;
    };
    static constexpr uint32_t NONE = 0xFFFFFFFFu;

    uint32_t AllocNode(uint32_t column, T value, uint32_t next);

    std::vector<uint32_t> m_auRowHeads;  // head sentinel of each row
    int m_iWidth;
    int m_iRows;
    int m_iNodeCount = 0;                // real nodes, sentinels not counted
    uint32_t m_uCursor = NONE;           // node after the head of the selected row
    int m_iSelectedRow = -1;
    T m_Default = 0;

    std::vector<SNode> m_aPool;
    uint32_t m_uFreeHead = NONE;
};

// The icon layer: trade-route lines and building-placement marks.
class CHelperObjMap : public TSparseMap<uint8_t>
{
public:
    using TSparseMap<uint8_t>::TSparseMap;

    static constexpr uint8_t TRADE_ROUTE_ICON = 17;
    // Marks every cell of the straight line between the two cells.
    void SetLine(int x1, int y1, int x2, int y2);
};
