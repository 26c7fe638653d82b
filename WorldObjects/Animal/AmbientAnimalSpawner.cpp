/*
 * Creation for the four kinds runs through one shared step that asks the pool for an effect and
 * raises the kind's counts only if it got one; Removed takes them down again. The butterfly
 * variant comes from the same random state that steers the hops.
 */
#include "WorldObjects/Animal/AmbientAnimalSpawner.h"

#include "WorldObjects/Animal/AmbientEffectPool.h"
#include "WorldObjects/Animal/AnimalInfo.h"
#include "WorldCore/GameInfoRecord.h"

CAmbientAnimalSpawner::CAmbientAnimalSpawner(CAmbientEffectPool& pool)
    : m_Pool(pool)
{
}

uint32_t CAmbientAnimalSpawner::Draw()
{
    // The state moves on before it is read and only its upper 16 bits are returned, so a draw lies
    // in 0..65535.
    m_uRandomState = RandomStep(m_uRandomState);
    return m_uRandomState >> 16;
}

int CAmbientAnimalSpawner::Create(EKind kind, int type, int x, int y)
{
    const int id = m_Pool.CreateEffect(type, x, y);
    if (id == 0)
        return 0;
    SCounts& counts = m_aCounts[kind];
    if (++counts.m_iCreated >= counts.m_iMaximum)
        ++counts.m_iExcess;
    return id;
}

int CAmbientAnimalSpawner::CreateButterfly(int x, int y)
{
    return Create(BUTTERFLIES, AnimalEffect::BUTTERFLY + int(Draw() % 3), x, y);
}

int CAmbientAnimalSpawner::CreateBird(int x, int y)
{
    return Create(BIRDS, AnimalEffect::BIRD, x, y);
}

int CAmbientAnimalSpawner::CreateSeagull(int x, int y)
{
    return Create(SEAGULLS, AnimalEffect::SEAGULL, x, y);
}

int CAmbientAnimalSpawner::CreateDuck(int x, int y)
{
    return Create(DUCKS, AnimalEffect::DUCK, x, y);
}

void CAmbientAnimalSpawner::Removed(EKind kind, bool excess)
{
    SCounts& counts = m_aCounts[kind];
    if (counts.m_iCreated > 0)
        --counts.m_iCreated;
    if (excess && counts.m_iExcess > 0)
        --counts.m_iExcess;
}

CAmbientAnimalSpawner::EKind CAmbientAnimalSpawner::KindOfEffect(int effectType)
{
    // The tests run upwards, so a type below 11 would come out as a butterfly and one past the
    // seagulls as a duck. AmbientStep checks the range first.
    if (effectType <= AnimalEffect::BUTTERFLY + 2)
        return BUTTERFLIES;
    if (effectType == AnimalEffect::BIRD)
        return BIRDS;
    if (effectType <= AnimalEffect::SEAGULL_UP)
        return SEAGULLS;
    return DUCKS;
}
