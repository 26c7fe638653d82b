#pragma once
// The specialists that free carriers of the sector near the view can become.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CSettlerProductionInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 30;
    static constexpr int ENTRIES = 5;
    struct SEntry
    {
        int32_t m_iType = 0;
        int32_t m_iCount = 0;  // the player's
        int32_t m_iOrder = 0;  // the sector's open order
        uint8_t m_byToolThere = 0;
        int32_t m_iToolStock = 0;
        void VisitFields(CInfoFields& fields);
    };

    void VisitFields(CInfoFields& fields) override;

    SEntry m_aEntries[ENTRIES] = {};
    int32_t m_iFreeCarriers = 0;
    // 1: the local player's sector near the view was found.
    uint8_t m_byValid = 0;
};
