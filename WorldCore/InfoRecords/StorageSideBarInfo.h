#pragma once
// The storage's side bar: per good whether the storage takes it in.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CStorageSideBarInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 15;
    static constexpr int GOODS = 38;

    void VisitFields(CInfoFields& fields) override;

    SInfoPair m_aGoods[GOODS] = {};
};
