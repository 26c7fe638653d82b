#pragma once
// What a cart (kind 21), a transport ship (22) or a donkey (24) carries.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CVehicleLoadInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND_CART = 21;
    static constexpr int32_t KIND_TRANSPORT_SHIP = 22;
    static constexpr int32_t KIND_DONKEY = 24;
    static constexpr int SLOTS = 20;
    struct SSlot
    {
        int32_t m_iType = 0;  // good or settler type
        int32_t m_iAmount = 0;
        int32_t m_iOnTheWay = 0;  // a foundation order's amount coming; 0 for cargo
        void VisitFields(CInfoFields& fields);
    };

    void VisitFields(CInfoFields& fields) override;

    SSlot m_aSlots[SLOTS] = {};
    // A foundation cart that can found its settlement now.
    uint8_t m_byCanFound = 0;
    uint8_t m_byFoundationCart = 0;
    uint8_t m_byCanBecomeFoundationCart = 0;
    uint8_t m_byUnused = 0;
    int32_t m_iFoundationLoad = 0;
    int32_t m_iFoundationCapacity = 0;
};
