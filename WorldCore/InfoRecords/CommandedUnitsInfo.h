#pragma once
// CSpecialistsInfo, the record of the commanded units the selection holds:
// gardeners, geologists, saboteurs, pioneers, thieves.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CSpecialistsInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 19;
    static constexpr int GROUPS = 5;

    void VisitFields(CInfoFields& fields) override;

    SInfoUnitGroup m_aGroups[GROUPS] = {};
};
