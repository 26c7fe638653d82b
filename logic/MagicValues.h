#pragma once
// The 28 magic words of one player: flags, mana, mana collected, a third
// value, eight spell costs, eight cast counts and eight cached castable
// counts. All but the flags and the cache are kept combined with a
// constant of their own, so that the plain number never stands in memory
// for a memory editor to find; Get and Set unmask and mask.

#include <cstdint>

struct SMagicValues
{
    static constexpr int WORDS = 28;
    static constexpr int FLAGS = 0;
    static constexpr int MANA = 1;
    static constexpr int MANA_COLLECTED = 2;
    static constexpr int THIRD = 3;
    static constexpr int COSTS = 4;   // 8 words
    static constexpr int COUNTS = 12; // 8 words
    static constexpr int CACHE = 20;  // 8 words
    static constexpr uint32_t FLAG_CACHE_STALE = 1;

    // Start state: the cache stale and not computed, every masked value 0.
    void Reset()
    {
        for (int i = 0; i < WORDS; ++i)
            m_auStored[i] = Mask(i);
        m_auStored[FLAGS] = FLAG_CACHE_STALE;
        for (int i = CACHE; i < WORDS; ++i)
            m_auStored[i] = 0xFFFFFFFFu;
    }

    int32_t Get(int word) const { return int32_t(m_auStored[word] ^ Mask(word)); }
    void Set(int word, int32_t value) { m_auStored[word] = uint32_t(value) ^ Mask(word); }

    // The mask of a word: 0 for the flags and the cache.
    static constexpr uint32_t Mask(int word)
    {
        if (word == FLAGS || word >= CACHE)
            return 0;
        return 0x5A3C96E1u * uint32_t(word + 1) ^ 0x2D4B1F07u;
    }

    uint32_t m_auStored[WORDS] = {};  // in their stored (masked) form
};
