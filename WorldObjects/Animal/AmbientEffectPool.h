#pragma once
// The local pool of ambient animals: butterflies, birds, seagulls and ducks
// flying from cell to cell, water animals and fish showing for one round of
// their animation, and the puffs of smoke where a butterfly vanishes. They
// depend on the local view, so they are kept here, apart from the game's
// synchronised effects: never saved, never read by the simulation. The
// graphics library draws them through the effects' row interface.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Lumenforge/IGfxEffects.h"

class CAmbientEffectPool final : public IGfxEffects
{
public:
    static constexpr int CAPACITY = 2048;

    CAmbientEffectPool();

    void Clear();
    // The local clock: one step per logic tick. Timed records that have
    // played out go.
    void Tick();
    uint32_t GetTick() const { return m_uTick; }

    // An effect of the type at the cell; its id (1..CAPACITY), 0 when full.
    int CreateEffect(int type, int x, int y);
    // The same, gone by itself after lifetime ticks.
    int CreateTimedEffect(int type, int x, int y, int lifetime);
    // A water animal facing the direction, shown for lifetime ticks.
    int CreateVariantEffect(int animalType, int animation, int x, int y, int direction, int lifetime);
    bool RemoveEffect(int id);
    bool GetEffectInfo(int id, int& type, int& x, int& y) const;
    // Sends the effect to the cell; the flight time in ticks, 0 when it
    // stays (unknown effect or the same cell).
    int MoveEffect(int id, int x, int y);
    bool ChangeEffectId(int id, int type);
    int GetValue(int id) const;
    void SetValue(int id, int value);
    int GetEffectCount(int type) const;
    int GetLiveCount() const { return m_iLive; }

    // Drawing: a pass starts with the view; then the first record of cell
    // row y, then the next, null at the end of the row. Flyers and smoke
    // come from the effect set, water animals from the animal set; a flyer
    // is drawn between the cell it left and the one it flies to.
    int BeginFrame(int left, int top, int right, int bottom, int lastColumn) override;
    const SGfxEffectDraw* BeginRow(int y) override;
    const SGfxEffectDraw* NextInRow() override;

private:
    struct SRecord
    {
        bool m_bUsed = false;
        int m_iType = 0;
        int m_iAnimal = 0;
        int m_iAnimation = -1;
        int m_iDirection = 0;
        int m_iX = 0;
        int m_iY = 0;
        int m_iFromX = 0;
        int m_iFromY = 0;
        uint32_t m_uStart = 0;
        int m_iFlight = 0;
        int m_iLifetime = 0;  // 0: until removed
        int m_iValue = -1;
    };
    SRecord* Find(int id);
    const SRecord* Find(int id) const;
    int Allocate();
    bool FillDraw(int index);
    static int TicksPerCell(int type);

    static constexpr int COUNTED_TYPES = 128;

    void Count(const SRecord& r, int step);

    std::vector<SRecord> m_Records;
    std::vector<int> m_FreeIds;
    int m_iLive = 0;
    int m_iTimed = 0;
    int m_aiTypeCounts[COUNTED_TYPES] = {};  // lasting effects by type
    uint32_t m_uTick = 0;
    // The pass's records in row order (cell row, then index), built by
    // BeginFrame, and the cursor in it.
    std::vector<std::pair<int, int>> m_FrameOrder;
    size_t m_uRowCursor = 0;
    int m_iRow = 0;
    SGfxEffectDraw m_Draw;
};
