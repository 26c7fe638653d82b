#pragma once
// The group side bar: per group 1..10 what it holds (0 empty, 1 soldiers,
// 2 category 7, 3 vehicles).

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CGroupSideBarInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 25;
    static constexpr int GROUPS = 10;

    void VisitFields(CInfoFields& fields) override;

    int32_t m_aiGroupKind[GROUPS] = {};
};
