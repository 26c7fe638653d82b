#pragma once
// The published record of the group side bar (record 25): filled by the
// unit groups, read by the dialogs while they handle the side-bar events.
// One instance.

#include <cstdint>

struct CGroupSideBarInfo
{
    static constexpr int32_t INFO_TYPE = 25;
    static constexpr int GROUP_COUNT = 10;

    void Clear() { *this = CGroupSideBarInfo{}; }

    int32_t m_iInfoType = INFO_TYPE;
    // Per group 1..10: 0 none, 1 soldiers, 2 specialists' category 7, 3 categories 10 and 11.
    uint8_t m_abyGroupKind[GROUP_COUNT] = {};
};

extern CGroupSideBarInfo g_cGroupSideBarInfo;
