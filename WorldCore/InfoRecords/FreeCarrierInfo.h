/*
 * Holds the carrier numbers of one sector beside two worker blocks of the same shape, one for
 * diggers and one for builders.
 */
#pragma once
// The carriers, diggers and builders of the sector near the view.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CFreeCarrierInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 31;
    // The record holds this block twice, so a field added here enters it once for the diggers and
    // once for the builders.
    struct SWorkers
    {
        int32_t m_iCount = 0;
        int32_t m_iOrder = 0;
        int32_t m_iToolThere = 0;
        int32_t m_iToolStock = 0;
        void VisitFields(CInfoFields& fields);
    };

    void VisitFields(CInfoFields& fields) override;

    int32_t m_iCarriers = 0;
    int32_t m_iReserve = 0;
    int32_t m_iFreeCarriers = 0;
    SWorkers m_Diggers;
    SWorkers m_Builders;
    // Starts at 0; without it a fresh record would look the same as one whose counts are all zero.
    uint8_t m_byValid = 0;
};
