#pragma once
// Creates the ambient animals in the local pool and counts them per kind:
// how many may fly, how many were created and how many are too many and go
// as soon as they are off screen. It has its own random state, started
// afresh with each game.

#include <cstdint>

class CAmbientEffectPool;

class CAmbientAnimalSpawner
{
public:
    static constexpr uint32_t SEED = 19710629;

    enum EKind
    {
        BUTTERFLIES,
        BIRDS,
        SEAGULLS,
        DUCKS,
        KIND_COUNT,
    };

    explicit CAmbientAnimalSpawner(CAmbientEffectPool& pool);

    // The effect id, or 0 when none was created.
    int CreateButterfly(int x, int y);
    int CreateBird(int x, int y);
    int CreateSeagull(int x, int y);
    int CreateDuck(int x, int y);

    void SetMaximum(EKind kind, int maximum) { m_aCounts[kind].m_iMaximum = maximum; }
    int GetMaximum(EKind kind) const { return m_aCounts[kind].m_iMaximum; }
    int GetCreated(EKind kind) const { return m_aCounts[kind].m_iCreated; }
    int GetExcess(EKind kind) const { return m_aCounts[kind].m_iExcess; }
    // One animal of the kind is gone; an excess one lowers both counts.
    void Removed(EKind kind, bool excess);

    // The kind of an ambient effect type 11..18.
    static EKind KindOfEffect(int effectType);

    uint32_t Draw();
    uint32_t GetRandomState() const { return m_uRandomState; }

private:
    struct SCounts
    {
        int m_iMaximum = 0;
        int m_iCreated = 0;
        int m_iExcess = 0;
    };
    int Create(EKind kind, int type, int x, int y);

    CAmbientEffectPool& m_Pool;
    uint32_t m_uRandomState = SEED;
    SCounts m_aCounts[KIND_COUNT];
};
