/*
 * Builds a settler of kind 0 and copies its current state into a draw record that all settlers
 * share.
 */
#include "MapObjects/Settler/Settler.h"

uint32_t CSettler::s_uClassID = CPersistence::NO_CLASS_ID;
SGfxObjectInfo CSettler::s_DrawInfo;

namespace
{
constexpr uint32_t PLACEHOLDER_CLEARED_FLAGS = 0x100 | 0x800 | 0x2000 | 0x10000 | 0x20000;
}

CSettler::CSettler(uint8_t settlerType, int id)
    : IMovingEntity(id)
{
    m_byKind = 0;
    m_byType = settlerType;
    ClearStateFlags(PLACEHOLDER_CLEARED_FLAGS);
    m_byActivity = Activity::WALKING;
}

SGfxObjectInfo* CSettler::GetDrawInfo()
{
    // The record is static, so a pointer returned earlier shows this settler after the call; read
    // it before asking the next one. The reset returns fields not set below to their defaults.
    s_DrawInfo = SGfxObjectInfo{};
    s_DrawInfo.m_wSprite = m_wAnimation;
    s_DrawInfo.m_byFrame = m_byFrame;
    s_DrawInfo.m_byDirection = m_byDirection;
    s_DrawInfo.m_byStepRemainder = m_byStepRemainder;
    s_DrawInfo.m_byKind = m_byKind;
    s_DrawInfo.m_byPlayer = uint8_t(GetPlayer());
    s_DrawInfo.m_byHighlight = HasStateFlags(EntityFlag::VISIBLE) && !HasStateFlags(EntityFlag::HIDDEN);
    return &s_DrawInfo;
}

void CSettler::LogicUpdate()
{
    // The placeholder has no role and nothing to do; the settler's own
    // update comes with its roles.
}
