#pragma once
// The economy page of the end-of-game statistics: per goal good the totals
// of team 1 and of all other players.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CEconomyGameInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 36;
    static constexpr int ENTRIES = 7;
    struct SEntry
    {
        int32_t m_iGood = 0;
        int32_t m_iTeamOne = 0;
        int32_t m_iOthers = 0;
        void VisitFields(CInfoFields& fields);
    };

    void VisitFields(CInfoFields& fields) override;

    SEntry m_aEntries[ENTRIES] = {};
};
