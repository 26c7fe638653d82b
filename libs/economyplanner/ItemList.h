// The planner library's one kind of collection: an owning, singly linked
// list of CListItem elements, each of which knows its index.
#pragma once

#include <cstdint>

class CListItem {
public:
    CListItem() = default;
    CListItem(const CListItem&) = delete;
    CListItem& operator=(const CListItem&) = delete;
    virtual ~CListItem() = default;

    // The key SortAscending orders by; the element's index unless a kind
    // has a value of its own. The key argument is handed through unchanged.
    virtual double GetSortValue(int32_t nKey) const;

    CListItem* m_pNext = nullptr;
    int32_t m_nIndex = 0;
};

class CItemList {
public:
    CItemList() = default;
    CItemList(const CItemList&) = delete;
    CItemList& operator=(const CItemList&) = delete;
    ~CItemList();

    int32_t Append(CListItem* pItem);
    CListItem* GetAt(int32_t nIndex);
    int32_t InsertAt(CListItem* pItem, int32_t nIndex);
    int32_t RemoveAt(int32_t nIndex);
    int32_t Remove(CListItem* pItem);
    void Clear();
    void Renumber();
    void SortAscending(int32_t nKey);

    CListItem* GetHead() const { return m_pHead; }
    int32_t GetCount() const { return m_nCount; }

private:
    CListItem* m_pHead = nullptr;
    int32_t m_nCount = 0;
    CListItem* m_pCursor = nullptr;  // the element appended last
};
