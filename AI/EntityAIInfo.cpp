/*
 * Clears the owner link before notifying the owner, so a nested Release cannot notify twice.
 */
#include "AI/EntityAIInfo.h"

void SEntityAIInfo::Release()
{
    if (m_pOwner)
    {
        IAIEntityInfoOwner* owner = m_pOwner;
        m_pOwner = nullptr;
        owner->DropEntityInfo(this);
    }
    m_pTower.reset();
}
