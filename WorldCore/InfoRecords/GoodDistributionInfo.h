#pragma once
// The good distribution page: the shares of the buildings that take the
// good shown. The good comes from the event that opened the page; the last
// sector shown (-1 for none) keeps a fill for the same sector from sending.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CGoodDistributionInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 34;
    static constexpr int ENTRIES = 5;
    static constexpr int32_t NO_SECTOR = -1;
    struct SEntry
    {
        int32_t m_iBuildingType = 0;
        int32_t m_iShare = 0;
        void VisitFields(CInfoFields& fields);
    };

    void VisitFields(CInfoFields& fields) override;

    int32_t m_iCount = 0;
    int32_t m_iPeople = 0;
    SEntry m_aEntries[ENTRIES] = {};
    uint8_t m_byMarker = 0;
    int32_t m_iGood = 0;
    int32_t m_iShownSector = NO_SECTOR;
};
