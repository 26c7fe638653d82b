#pragma once
// What a reader needs to know about one stored field beyond its type: the
// versions that store it, the value it takes when the version being read
// does not, and the values a reader accepts. Rules are built by chaining
// from FIELD, e.g. FIELD.Since(3, 0).InRange(0, 8).

#include <cstdint>
#include <limits>

struct SFieldRule
{
    uint32_t m_uSince = 0;                                   // first version that stores the field
    uint32_t m_uUntil = std::numeric_limits<uint32_t>::max();  // last version that stores it
    int64_t m_iDefault = 0;                                  // the value where the version lacks the field
    int64_t m_iMin = std::numeric_limits<int64_t>::min();
    int64_t m_iMax = std::numeric_limits<int64_t>::max();
    bool m_bOutsideReadsAsDefault = false;                   // else a value outside [min, max] is damage

    // Stored from this version on; older versions read the default.
    constexpr SFieldRule Since(uint32_t version, int64_t defaultValue = 0) const
    {
        SFieldRule rule = *this;
        rule.m_uSince = version;
        rule.m_iDefault = defaultValue;
        return rule;
    }
    // Stored up to this version; newer versions read the default.
    constexpr SFieldRule Until(uint32_t version, int64_t defaultValue = 0) const
    {
        SFieldRule rule = *this;
        rule.m_uUntil = version;
        rule.m_iDefault = defaultValue;
        return rule;
    }
    // A read value outside [min, max] throws CKZInvalidMapException.
    constexpr SFieldRule InRange(int64_t min, int64_t max) const
    {
        SFieldRule rule = *this;
        rule.m_iMin = min;
        rule.m_iMax = max;
        return rule;
    }
    // A read value outside the range becomes this value instead of failing.
    constexpr SFieldRule OutsideReadsAs(int64_t defaultValue) const
    {
        SFieldRule rule = *this;
        rule.m_iDefault = defaultValue;
        rule.m_bOutsideReadsAsDefault = true;
        return rule;
    }

    constexpr bool IsStoredIn(uint32_t version) const { return version >= m_uSince && version <= m_uUntil; }
    constexpr bool Admits(int64_t value) const { return value >= m_iMin && value <= m_iMax; }
};

// A field stored in every version, any value accepted.
inline constexpr SFieldRule FIELD{};
