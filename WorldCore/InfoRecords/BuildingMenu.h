#pragma once
// A build menu: the dialog writes the menu and its building types, the
// building manager the counts and costs.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class SBuildingMenu final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 28;
    static constexpr int ENTRIES = 10;
    static constexpr int MENUS = 5;

    void VisitFields(CInfoFields& fields) override;

    // 0 basic, 1 food, 2 metal, 3 town, 4 military.
    uint8_t m_byMenu = 0;
    // The menu's global/local switch.
    uint8_t m_byGlobal = 0;
    SInfoMenuEntry m_aEntries[ENTRIES] = {};
};
