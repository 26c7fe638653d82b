#pragma once
// The eye-catcher side bar: the twelve eye-catcher types with the local
// player's counts and their construction costs. The build menu writes the
// types.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CEyeCatcherBarInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 27;
    static constexpr int ENTRIES = 12;

    void VisitFields(CInfoFields& fields) override;

    SInfoMenuEntry m_aEntries[ENTRIES] = {};
};
