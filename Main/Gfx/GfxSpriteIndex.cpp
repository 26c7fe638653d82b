/*
 * Hands the simulation's sprite lookups straight to the graphics manager.
 */
#include "Main/Gfx/GfxSpriteIndex.h"

#include "Main/Gfx/GfxManager.h"

int CGfxSpriteIndex::GetFirstSpriteIndex(int people, int group)
{
    return m_Manager.GetFirstSpriteIndex(people, group);
}
