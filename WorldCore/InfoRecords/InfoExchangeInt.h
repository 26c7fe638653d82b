#pragma once
// The destroy question: 1 asks with the warning that the owner's last
// occupied military building goes, 0 the plain question.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CInfoExchangeInt final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 10;
    static constexpr int32_t PLAIN_QUESTION = 0;
    static constexpr int32_t LAST_TOWER = 1;

    void VisitFields(CInfoFields& fields) override;

    int32_t m_iValue = 0;
};
