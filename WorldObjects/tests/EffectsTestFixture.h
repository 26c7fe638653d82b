/*
 * CEffectsWorld wires a CEffects object to test doubles. Its constructor fills the service slots
 * for frame counts and game session and sets g_pLumenforge before it creates the effects, and
 * teardown runs in the reverse order. The recorder's m_uTick is the input a test sets, and
 * m_Sounds is the output it reads back. SaveBytes and LoadBytes pass the effects through a chunk
 * in memory.
 */
#pragma once
// A world for the effects alone: the headless graphics library on a 256 x
// 256 map, a small frame-count table and game services with a settable tick
// that record the sounds played.

#include <map>
#include <memory>
#include <vector>

#include "BaseLib/KZMemChunk.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameSession.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

class CEffectFrameTable final : public IGfxFrameCounts
{
public:
    // The result depends on both arguments, so mixing them up shows: people 31 with job 2 gives 12
    // frames.
    int GetSettlerFrameCount(int people, int job) override { return 10 * people + job - 300; }
    int GetVehicleFrameCount(int, int) override { return 1; }
    int GetAnimalFrameCount(int) override { return 1; }
    int GetBuildingFrameCount(int, int) override { return 1; }
    int GetDecoFirstSprite(int) override { return 0; }
    int GetDecoFrameCount(int) override { return 1; }
    int GetSet3FrameCount(int) override { return 1; }
    int GetEffectFrameCount(int effectId) override
    {
        auto it = m_Effects.find(effectId);
        // An effect without an entry in m_Effects has 4 frames.
        return it == m_Effects.end() ? 4 : it->second;
    }
    std::map<int, int> m_Effects = {{21, 6}, {64, 16}, {1, 1}};
};

class CEffectServicesRecorder final : public CNullGameSession
{
public:
    struct SSound
    {
        uint32_t m_uTick;
        int m_iSound, m_iX, m_iY;
    };
    uint32_t GetCurrentTick() override { return m_uTick; }
    int GetPlayerRace(int player) override { return player % 4; }
    int GetPlayerColour(int player) override { return player + 10; }
    int PlayEffectSound(int sound, int x, int y, int) override
    {
        m_Sounds.push_back({m_uTick, sound, x, y});
        // The handle is the new number of sounds, so the first sound returns 1 and no sound
        // returns 0.
        return int(m_Sounds.size());
    }
    uint32_t m_uTick = 100;
    std::vector<SSound> m_Sounds;
};

class CEffectsWorld
{
public:
    static constexpr int MAP_SIZE = 256;

    CEffectsWorld() : m_Frames(&m_FrameTable), m_Services(&m_Recorder)
    {
        m_Lumenforge.SetMapSize(MAP_SIZE, MAP_SIZE);
        g_pLumenforge = &m_Lumenforge;
        m_pEffects = std::make_unique<CEffects>(MAP_SIZE, MAP_SIZE);
    }
    ~CEffectsWorld()
    {
        // The effects must go while g_pLumenforge is still set; left to the member destructors,
        // they would outlive it, since those run after this body.
        m_pEffects.reset();
        g_pLumenforge = nullptr;
    }

    std::vector<uint8_t> SaveBytes()
    {
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> buffer = SaveChunkObjectToMemory(*m_pEffects, size);
        return std::vector<uint8_t>(buffer.get(), buffer.get() + size);
    }
    void LoadBytes(const std::vector<uint8_t>& bytes)
    {
        LoadChunkObjectFromMemory(bytes.data(), uint32_t(bytes.size()), *m_pEffects);
    }

    CHeadlessLumenforge m_Lumenforge;
    CEffectFrameTable m_FrameTable;
    CEffectServicesRecorder m_Recorder;
    // The slots are declared after the objects they publish, so they are destroyed before them.
    TScopedService<IGfxFrameCounts> m_Frames;
    TScopedService<IGameSession> m_Services;
    std::unique_ptr<CEffects> m_pEffects;
};
