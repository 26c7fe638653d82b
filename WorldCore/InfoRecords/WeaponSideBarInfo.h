#pragma once
// The weapon smith's side bar: the sector's weapon orders and shares.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CWeaponSideBarInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 11;
    static constexpr int ENTRIES = 4;
    struct SEntry
    {
        uint8_t m_byGood = 0;
        int32_t m_iValue = 0;
        uint8_t m_bySharePercent = 0;
        void VisitFields(CInfoFields& fields);
    };

    void VisitFields(CInfoFields& fields) override;

    // 1 when the sector's weapon setting is 100.
    uint8_t m_bySharesMode = 0;
    SEntry m_aEntries[ENTRIES] = {};
};
