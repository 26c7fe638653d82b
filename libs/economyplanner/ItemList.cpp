/*
 * Keeps heap elements in a singly linked list that owns and deletes them. Every change of
 * membership or order ends with the indexes and the count matching the chain again, which lookup,
 * insertion and removal by index rely on. The cursor is a shortcut for GetAt and must never
 * outlive its element.
 */
#include "libs/economyplanner/ItemList.h"

double CListItem::GetSortValue(int32_t) const { return m_nIndex; }

CItemList::~CItemList() { Clear(); }

int32_t CItemList::Append(CListItem* pItem) {
    pItem->m_pNext = nullptr;
    if (!m_pHead) {
        m_pHead = pItem;
    } else {
        CListItem* pLast = m_pHead;
        while (pLast->m_pNext) pLast = pLast->m_pNext;
        pLast->m_pNext = pItem;
    }
    m_pCursor = pItem;
    Renumber();
    return 1;
}

CListItem* CItemList::GetAt(int32_t nIndex) {
    // Links only lead forward, so the cursor helps only at or before the wanted index. An index
    // outside the list ends in nullptr.
    CListItem* pItem = (m_pCursor && m_pCursor->m_nIndex <= nIndex) ? m_pCursor : m_pHead;
    while (pItem && pItem->m_nIndex != nIndex) pItem = pItem->m_pNext;
    return pItem;
}

int32_t CItemList::InsertAt(CListItem* pItem, int32_t nIndex) {
    // Past the end means append, below 0 means the front. Unlike Append, this returns the new
    // count.
    if (nIndex >= m_nCount) {
        Append(pItem);
        return m_nCount;
    }
    if (nIndex <= 0) {
        pItem->m_pNext = m_pHead;
        m_pHead = pItem;
    } else {
        CListItem* pBefore = m_pHead;
        while (pBefore->m_pNext && pBefore->m_pNext->m_nIndex != nIndex) pBefore = pBefore->m_pNext;
        pItem->m_pNext = pBefore->m_pNext;
        pBefore->m_pNext = pItem;
    }
    Renumber();
    return m_nCount;
}

int32_t CItemList::RemoveAt(int32_t nIndex) {
    // The cursor may be the element about to be deleted.
    m_pCursor = nullptr;
    CListItem* pBefore = nullptr;
    CListItem* pItem = m_pHead;
    while (pItem && pItem->m_nIndex != nIndex) {
        pBefore = pItem;
        pItem = pItem->m_pNext;
    }
    if (!pItem) return 0;
    (pBefore ? pBefore->m_pNext : m_pHead) = pItem->m_pNext;
    delete pItem;
    Renumber();
    return 1;
}

// Goes by index, not by pointer, so the element must be in this very list. It is deleted, and
// pItem dangles afterwards.
int32_t CItemList::Remove(CListItem* pItem) { return RemoveAt(pItem->m_nIndex); }

void CItemList::Clear() {
    while (m_pHead) {
        CListItem* pNext = m_pHead->m_pNext;
        delete m_pHead;
        m_pHead = pNext;
    }
    m_nCount = 0;
    m_pCursor = nullptr;
}

void CItemList::Renumber() {
    int32_t nIndex = 0;
    for (CListItem* pItem = m_pHead; pItem; pItem = pItem->m_pNext) pItem->m_nIndex = nIndex++;
    m_nCount = nIndex;
}

// Bubble sort by relinking. Keys 3, 1, 2 become 1, 3, 2 and then 1, 2, 3 in the first pass; the
// second exchanges nothing and ends the sort.
void CItemList::SortAscending(int32_t nKey) {
    // A consistent order settles within count passes; the single-precision
    // comparison is not always consistent for values a rounding step apart,
    // so the passes stop there rather than swap such a pair forever.
    bool bExchanged = true;
    for (int32_t nPass = 0; bExchanged && nPass <= m_nCount; ++nPass) {
        bExchanged = false;
        CListItem** ppLink = &m_pHead;
        while (*ppLink && (*ppLink)->m_pNext) {
            CListItem* pLeft = *ppLink;
            CListItem* pRight = pLeft->m_pNext;
            // The left value is compared at single precision, as the list
            // always has; equal values never move.
            if (pRight->GetSortValue(nKey) < static_cast<double>(static_cast<float>(pLeft->GetSortValue(nKey)))) {
                pLeft->m_pNext = pRight->m_pNext;
                pRight->m_pNext = pLeft;
                *ppLink = pRight;
                bExchanged = true;
            }
            // After an exchange this link leads to the old left element, which is compared
            // onwards.
            ppLink = &(*ppLink)->m_pNext;
        }
    }
    // Indexes stay old during the passes, so the default sort value does not shift midway.
    Renumber();
}
