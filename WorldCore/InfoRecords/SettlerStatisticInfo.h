#pragma once
// The figures page: housing and carriers of the player or the sector near
// the view, and the counts of the settler types the dialog wrote in.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CSettlerStatisticInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 29;
    static constexpr int ROWS = 36;
    struct SRow
    {
        int32_t m_iType = 0;
        int32_t m_iCount = 0;
        void VisitFields(CInfoFields& fields);
    };

    void VisitFields(CInfoFields& fields) override;

    uint8_t m_bySectorMode = 0;
    int32_t m_iCapacity = 0;
    int32_t m_iBaseCapacity = 0;
    int32_t m_iResidenceBeds = 0;
    int32_t m_iActiveCarriers = 0;
    int32_t m_iInactiveCarriers = 0;
    int32_t m_iShownActiveCarriers = 0;
    int32_t m_iShownInactiveCarriers = 0;
    SRow m_aRows[ROWS] = {};
};
