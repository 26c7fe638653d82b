#pragma once
// Fixed-size blocks for small objects created and destroyed in large
// numbers. Blocks come from chunks of many blocks, freed blocks are reused
// (the one freed last first), and memory goes back only when the whole pool
// is freed. Guarded pools put a guard word before and after every block.

#include <cstddef>
#include <cstdint>

class CBlockPool
{
public:
    static constexpr uint32_t LEADING_GUARD = 0xBBBBBBBBu;   // every byte 187
    static constexpr uint32_t TRAILING_GUARD = 0x55555555u;  // every byte 85
    static constexpr const char* SIZES_MISMATCH = "Sizes mismatch.";
    static constexpr const char* TRAILING_GUARD_DAMAGED = "Block pool: the guard after a block was overwritten.";
    static constexpr const char* LEADING_GUARD_DAMAGED = "Block pool: the guard before a block was overwritten.";

    CBlockPool(size_t iRequestedSize, uint32_t uBlocksPerChunk, bool bGuards = false);
    ~CBlockPool() { FreeAll(); }
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    // A block of the pool's size; a non-zero iSize larger than the block
    // size (in a guarded pool: than the requested size, which is what fits
    // between the guards) throws SIZES_MISMATCH (a const char*). 0 skips
    // the check.
    void* Alloc(size_t iSize);
    // Returns a block to the free list; in a guarded pool a damaged guard
    // throws its text and the block is not returned.
    void Free(void* pBlock);
    void FreeAll();

    size_t GetBlockSize() const { return m_iBlockSize; }

private:
    void AllocateChunk();
    void SetGuards(uint8_t* pBlock) const;
    void CheckGuards(const uint8_t* pUser) const;

    size_t m_iBlockSize;       // requested size, at least the free-list link
    size_t m_iRequestedSize;
    size_t m_iStride;          // bytes per block in a chunk: block size and guards, aligned
    uint32_t m_uBlocksPerChunk;
    void* m_pChunks = nullptr; // newest chunk; each chunk's first word links to the previous one
    void* m_pFree = nullptr;   // first free block; each free block's first word links to the next
    bool m_bGuards;
};

// A pool for the objects of class T (or of a family whose largest class is
// T): the block size is taken from the class itself, checked at compile time.
template <typename T, uint32_t BLOCKS_PER_CHUNK = 32>
class TBlockPool : public CBlockPool
{
    static_assert(BLOCKS_PER_CHUNK > 0, "a pool needs at least one block per chunk");
    static_assert(alignof(T) <= alignof(std::max_align_t), "blocks are aligned for ordinary classes only");

public:
    explicit TBlockPool(bool bGuards = false) : CBlockPool(sizeof(T), BLOCKS_PER_CHUNK, bGuards) {}
    void* Alloc() { return CBlockPool::Alloc(sizeof(T)); }
    template <typename TDerived>
    void* AllocFor()
    {
        static_assert(sizeof(TDerived) <= sizeof(T), "the class does not fit the pool's blocks");
        return CBlockPool::Alloc(sizeof(TDerived));
    }
};
