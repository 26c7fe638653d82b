#pragma once
// The entries several published records share: goods pairs, the sums over
// a kind of units, and the rows of the build menus.

#include <cstdint>

class CInfoFields;

// A good and an amount.
struct SInfoPair
{
    uint8_t m_byGood = 0;
    uint8_t m_byAmount = 0;

    void VisitFields(CInfoFields& fields);
    bool operator==(const SInfoPair&) const = default;
};

// A good and an amount, either negated as a warning.
struct SInfoSignedPair
{
    int8_t m_cGood = 0;
    int8_t m_cAmount = 0;

    void VisitFields(CInfoFields& fields);
    bool operator==(const SInfoSignedPair&) const = default;
};

// Units of one kind: their health up to the type's maximum, the health
// missing to that maximum, and their number.
struct SInfoUnitGroup
{
    int32_t m_iHealth = 0;
    int32_t m_iMissingHealth = 0;
    int32_t m_iCount = 0;

    void VisitFields(CInfoFields& fields);
    bool operator==(const SInfoUnitGroup&) const = default;
};

// A building type of a build menu or the eye-catcher bar: the local
// player's finished and unfinished buildings of it and its construction
// costs (boards, stones, gold bars).
struct SInfoMenuEntry
{
    static constexpr int COSTS = 3;

    int32_t m_iBuildingType = 0;
    int32_t m_iFinished = 0;
    int32_t m_iSites = 0;
    uint8_t m_abyCosts[COSTS] = {};

    void VisitFields(CInfoFields& fields);
};
