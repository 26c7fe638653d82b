#pragma once
// The selected specialists: gardeners, geologists, saboteurs, pioneers,
// thieves.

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
