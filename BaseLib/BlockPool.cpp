#include "BaseLib/BlockPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// Blocks keep the alignment the general heap gives, so any object fits.
constexpr size_t BLOCK_ALIGN = alignof(std::max_align_t);
// Guards take a whole alignment unit in front, so the caller's bytes stay
// aligned; the guard word sits in the last four bytes of that unit.
constexpr size_t GUARD_FRONT = BLOCK_ALIGN;
constexpr size_t GUARD_BACK = sizeof(uint32_t);

size_t RoundUp(size_t i)
{
    return (i + BLOCK_ALIGN - 1) / BLOCK_ALIGN * BLOCK_ALIGN;
}

void* LoadLink(const void* p)
{
    void* pLink;
    std::memcpy(&pLink, p, sizeof(pLink));
    return pLink;
}

void StoreLink(void* p, void* pLink)
{
    std::memcpy(p, &pLink, sizeof(pLink));
}

uint32_t LoadWord(const uint8_t* p)
{
    uint32_t u;
    std::memcpy(&u, p, sizeof(u));
    return u;
}

void StoreWord(uint8_t* p, uint32_t u)
{
    std::memcpy(p, &u, sizeof(u));
}
} // namespace

CBlockPool::CBlockPool(size_t iRequestedSize, uint32_t uBlocksPerChunk, bool bGuards)
    : m_iBlockSize(std::max(iRequestedSize, sizeof(void*))), m_iRequestedSize(iRequestedSize),
      m_iStride(RoundUp(m_iBlockSize + (bGuards ? GUARD_FRONT + GUARD_BACK : 0))),
      m_uBlocksPerChunk(uBlocksPerChunk ? uBlocksPerChunk : 1), m_bGuards(bGuards)
{
}

void* CBlockPool::Alloc(size_t iSize)
{
    // The caller's bytes must fit between the guards, so a guarded pool
    // checks against the requested size, not the block size.
    if (iSize != 0 && iSize > (m_bGuards ? m_iRequestedSize : m_iBlockSize))
        throw SIZES_MISMATCH;
    if (!m_pFree)
        AllocateChunk();
    auto* pBlock = static_cast<uint8_t*>(m_pFree);
    m_pFree = LoadLink(pBlock);
    if (!m_bGuards)
        return pBlock;
    SetGuards(pBlock);
    return pBlock + GUARD_FRONT;
}

void CBlockPool::Free(void* pBlock)
{
    if (!pBlock)
        return;
    auto* pUser = static_cast<uint8_t*>(pBlock);
    if (m_bGuards)
        CheckGuards(pUser);
    uint8_t* pStart = m_bGuards ? pUser - GUARD_FRONT : pUser;
    StoreLink(pStart, m_pFree);
    m_pFree = pStart;
}

void CBlockPool::FreeAll()
{
    while (m_pChunks)
    {
        void* pPrevious = LoadLink(m_pChunks);
        std::free(m_pChunks);
        m_pChunks = pPrevious;
    }
    m_pFree = nullptr;
}

void CBlockPool::AllocateChunk()
{
    auto* pChunk = static_cast<uint8_t*>(std::malloc(BLOCK_ALIGN + m_iStride * m_uBlocksPerChunk));
    if (!pChunk)
        throw std::bad_alloc();
    StoreLink(pChunk, m_pChunks);
    m_pChunks = pChunk;
    uint8_t* pFirst = pChunk + BLOCK_ALIGN;
    for (uint32_t i = 0; i < m_uBlocksPerChunk; ++i)
    {
        uint8_t* pBlock = pFirst + static_cast<size_t>(i) * m_iStride;
        StoreLink(pBlock, i + 1 < m_uBlocksPerChunk ? pBlock + m_iStride : m_pFree);
    }
    m_pFree = pFirst;
}

void CBlockPool::SetGuards(uint8_t* pBlock) const
{
    std::memset(pBlock, 0xBB, GUARD_FRONT);
    StoreWord(pBlock + GUARD_FRONT + m_iRequestedSize, TRAILING_GUARD);
}

void CBlockPool::CheckGuards(const uint8_t* pUser) const
{
    if (LoadWord(pUser + m_iRequestedSize) != TRAILING_GUARD)
        throw TRAILING_GUARD_DAMAGED;
    if (LoadWord(pUser - sizeof(uint32_t)) != LEADING_GUARD)
        throw LEADING_GUARD_DAMAGED;
}
