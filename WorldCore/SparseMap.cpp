/*
 * Keeps each row as a linked list sorted by column, with links held as pool indexes and a sentinel
 * node at both ends. Reading takes two steps: SelectRow puts the cursor behind the row's head,
 * then GetInRow walks on from there without moving it. Insert works on any row and leaves the
 * selection in place. SetLine draws a line through Insert.
 */
#include "WorldCore/SparseMap.h"

#include <cstdlib>

template <typename T>
TSparseMap<T>::TSparseMap(int width, int height) : m_iWidth(width), m_iRows(height)
{
    ClearAll();
}

template <typename T>
uint32_t TSparseMap<T>::AllocNode(uint32_t column, T value, uint32_t next)
{
    uint32_t index;
    if (m_uFreeHead != NONE)
    {
        index = m_uFreeHead;
        m_uFreeHead = m_aPool[index].m_uNext;
    }
    else
    {
        index = uint32_t(m_aPool.size());
        m_aPool.push_back({});
    }
    // Links are indexes, not pointers, so they stay valid when the pool grows and moves its nodes.
    m_aPool[index] = {column, next, value};
    return index;
}

template <typename T>
void TSparseMap<T>::ClearAll()
{
    // Every node goes back to the pool; each row gets a fresh head and tail,
    // both carrying the width as column so any real column sorts before them.
    m_aPool.clear();
    m_uFreeHead = NONE;
    m_iNodeCount = 0;
    m_auRowHeads.assign(size_t(m_iRows), NONE);
    for (int row = 0; row < m_iRows; ++row)
    {
        uint32_t tail = AllocNode(uint32_t(m_iWidth), 0, NONE);
        m_auRowHeads[size_t(row)] = AllocNode(uint32_t(m_iWidth), 0, tail);
    }
    m_uCursor = NONE;
    m_iSelectedRow = -1;
}

template <typename T>
void TSparseMap<T>::SelectRow(int row)
{
    if (row < 0 || row >= m_iRows)
    {
        m_iSelectedRow = -1;
        m_uCursor = NONE;
        return;
    }
    m_iSelectedRow = row;
    m_uCursor = m_aPool[m_auRowHeads[size_t(row)]].m_uNext;
}

template <typename T>
T TSparseMap<T>::GetInRow(int column)
{
    // The cursor is NONE while no valid row is selected, and every column then reads as the
    // default.
    if (m_uCursor == NONE || column < 0)
        return m_Default;
    uint32_t node = m_uCursor;
    while (m_aPool[node].m_uColumn < uint32_t(column) && m_aPool[node].m_uNext != NONE)
        node = m_aPool[node].m_uNext;
    // The tail carries the width as its column, so asking for column m_iWidth would match it; the
    // test for a following node keeps the sentinel from being read as a cell.
    return m_aPool[node].m_uColumn == uint32_t(column) && m_aPool[node].m_uNext != NONE ? m_aPool[node].m_Value
                                                                                          : m_Default;
}

template <typename T>
void TSparseMap<T>::Insert(int column, int row, T value)
{
    if (row < 0 || row >= m_iRows || column < 0 || column >= m_iWidth)
        return;
    uint32_t prev = m_auRowHeads[size_t(row)];
    // This needs no test for the end, since the tail's column is greater than any column let in
    // above.
    while (m_aPool[m_aPool[prev].m_uNext].m_uColumn < uint32_t(column))
        prev = m_aPool[prev].m_uNext;
    uint32_t node = AllocNode(uint32_t(column), value, m_aPool[prev].m_uNext);
    m_aPool[prev].m_uNext = node;
    ++m_iNodeCount;
    // The new node may now be the first of the selected row, and the old cursor would skip it.
    if (row == m_iSelectedRow)
        m_uCursor = m_aPool[m_auRowHeads[size_t(row)]].m_uNext;
}

template class TSparseMap<uint8_t>;

void CHelperObjMap::SetLine(int x1, int y1, int x2, int y2)
{
    // Bresenham steps: the longer axis moves by one each step.
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const bool alongX = dx >= dy;
    const int longSteps = alongX ? dx : dy;
    const int shortSteps = alongX ? dy : dx;
    const int longDir = (alongX ? x2 >= x1 : y2 >= y1) ? 1 : -1;
    const int shortDir = (alongX ? y2 >= y1 : x2 >= x1) ? 1 : -1;
    int along = alongX ? x1 : y1;
    int across = alongX ? y1 : x1;
    // Starting at half the long axis centres the side steps: from (0,0) to (4,2) the cells are
    // (0,0), (1,0), (2,1), (3,1), (4,2). Cells outside the map are dropped by Insert.
    int err = longSteps / 2;
    for (int i = 0; i <= longSteps; ++i)
    {
        Insert(alongX ? along : across, alongX ? across : along, TRADE_ROUTE_ICON);
        along += longDir;
        err -= shortSteps;
        if (err < 0)
        {
            across += shortDir;
            err += longSteps;
        }
    }
}
