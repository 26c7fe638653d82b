/*
 * Answers the simulation's frame-count questions by passing them to the graphics manager. Only the
 * effect count has logic of its own, since it may have to load its set first and limits the effect
 * id.
 */
#include "Main/Gfx/GfxFrameCounts.h"

#include "Main/Gfx/GfxManager.h"

int CGfxFrameCounts::GetSettlerFrameCount(int people, int job) { return m_Manager.GetSettlerFrameCount(people, job); }
int CGfxFrameCounts::GetVehicleFrameCount(int people, int type) { return m_Manager.GetVehicleFrameCount(people, type); }
int CGfxFrameCounts::GetAnimalFrameCount(int animalType) { return m_Manager.GetAnimalFrameCount(animalType); }
int CGfxFrameCounts::GetBuildingFrameCount(int people, int entry)
{
    return m_Manager.GetBuildingFrameCount(people, entry);
}
int CGfxFrameCounts::GetDecoFirstSprite(int objectType) { return m_Manager.GetDecoFirstSprite(objectType); }
int CGfxFrameCounts::GetDecoFrameCount(int sprite) { return m_Manager.GetDecoFrameCount(sprite); }
int CGfxFrameCounts::GetBuildingFirstSprite(int people, int buildingType)
{
    return m_Manager.GetBuildingFirstSprite(people, buildingType);
}
int CGfxFrameCounts::GetSet3FrameCount(int entry) { return m_Manager.GetSet3FrameCount(entry); }

int CGfxFrameCounts::GetEffectFrameCount(int effectId)
{
    constexpr int SET = CGfxManager::SIMULATION_EFFECT_SET;
    // Kind 7 and header value 33 match the effect row of STANDARD_SETS. After a failed load the
    // flag stops further attempts, and missing tables make GetFrameCount answer 1.
    if (!m_Manager.GetSet(SET).m_Animations.m_bLoaded && !m_bEffectSetFailed)
        m_bEffectSetFailed = !m_Manager.LoadFileSet(SET, 7, true, 33);
    if (effectId < 0 || effectId >= CGfxManager::EFFECT_IDS)
        effectId = 0;
    return m_Manager.GetFrameCount(SET, effectId, 0);
}
