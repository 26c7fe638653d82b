#pragma once
// The fog of war of the local player: which cells are visible now, which
// were seen before and which never. Sight is gathered over a cycle of 40
// ticks (32 ticks add the sight of one band of the entity table each, 8
// ticks compare one band of rows with what is shown) and handed to the
// graphics library through byte 3 of the render layer. Saved as chunk 0x87.

#include <cstdint>

#include "BaseLib/IKZChunkObject.h"
#include "WorldCore/MapLayer.h"
#include "Pathing/FogEntity.h"

struct T_GFX_MAP_ELEMENT;

class CFogging : public IKZChunkObject
{
public:
    static constexpr uint32_t CHUNK_TAG = 0x6EABCB05;
    static constexpr int CHUNK_ID = 0x87;
    static constexpr int SIGHT_BANDS = 32;
    static constexpr int APPLY_BANDS = 8;

    // Radius of sight an entity gives the local player, 0 for none.
    static int GetSightRadius(const SFogEntity& entity, uint32_t alliesMask);

    void Load(IKZChunk& chunk) override;
    void Save(IKZChunk& chunk) override;
    void Init(T_GFX_MAP_ELEMENT* render, uint8_t* fogLayer, int width, const uint8_t* flags);
    void Done();
    void Rebuild();
    void Tick();
    void RevealAll(bool visible);
    void OnCellOwnerChanged(int x, int y, int owner);
    bool IsVisible(int x, int y) const;
    void EnableLandExploredCheck(uint8_t value);
    bool IsAlmostAllLandExplored() const;
    int GetBaseLevel(int cell) const { return m_pFog[cell] & 7; }
    int GetSightLevel(int cell) const { return (m_pFog[cell] >> 3) & 7; }
    int GetShownBeforeLevel(int cell) const { return m_pRender[cell].m_byGfxInfo & 7; }
    int GetShownLevel(int cell) const { return (m_pRender[cell].m_byGfxInfo >> 3) & 7; }

    int GetPhase() const { return m_iPhase; }
    int GetStep() const { return m_iStep; }
    int GetFadingStep() const { return m_iFadingStep; }

private:
    bool IsAlly(int owner) const;
    // The sight comes from the entity table and the local player's allies.
    static int GetEntityCount();
    static bool GetEntity(int id, SFogEntity& entity);
    static uint32_t GetLocalAlliesMask();
    void SetBase(int cell, int level) { m_pFog[cell] = uint8_t((m_pFog[cell] & ~7) | level); }
    void SetSight(int cell, int level) { m_pFog[cell] = uint8_t((m_pFog[cell] & ~0x38) | level << 3); }
    void LowerBaseAround(int x, int y, int firstRing);
    void BuildTerritoryBase();
    void AddSightDisc(int x, int y, int radius);
    void RunSightBand(int band);
    void ApplyRows(int firstRow, int endRow);
    void AdvanceLandExploredCheck();

    uint8_t m_byLoaded = 0;
    T_GFX_MAP_ELEMENT* m_pRender = nullptr;
    uint8_t* m_pFog = nullptr;
    const uint8_t* m_pFlags = nullptr;
    int m_iWidth = 0;
    int m_iPhase = 0;
    int m_iStep = 0;
    int m_iEntityCursor = 0;
    int m_iFadingStep = 0;
    int m_iFirstChangedRow = 0x4000;
    int m_iLastChangedRow = -1;
    uint8_t m_byLandExploredCheck = 0;
    int m_iCheckColumn = 0;
    int m_iCheckRow = 0;
};

extern CFogging g_Fogging;
