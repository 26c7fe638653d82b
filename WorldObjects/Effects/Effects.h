#pragma once
// Visual effects that are not map objects (smoke, sparks, arrows and stones
// in flight, magic, dying settlers, lasting markers): a pool of 4096 fixed
// records filed by the 16 x 16-cell block they lie in, saved as chunk 143.
// The logic creates them; the graphics library draws them from the records
// alone. Drawing changes nothing that is saved or that the logic reads:
// expired records are freed by Cleanup and before saving, and whether a
// record's sound was played is drawing state of its own.
//
// One instance per game: CreateEffects / DestroyEffects, reached through
// GetEffects(); Reset empties it for a fresh world.

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

#include "BaseLib/IKZChunkObject.h"
#include "WorldObjects/Effects/EffectRecord.h"
#include "WorldObjects/Effects/IEffects.h"

class CEffects final : public IEffects, public IKZChunkObject
{
public:
    static constexpr int RECORDS = 4096;
    static constexpr int FIRST_RECORD = 2;
    static constexpr int BLOCK_COLUMNS = 64;
    static constexpr int BLOCK_ROWS = 66;
    static constexpr int BLOCKS = BLOCK_COLUMNS * BLOCK_ROWS;
    static constexpr int EFFECT_IDS = 86;
    static constexpr int PROJECTILE_TYPES = 8;
    static constexpr int ROW_CAPACITY = 64;
    static constexpr int32_t LASTING = 0x7FFFFFFF;
    static constexpr uint32_t CHUNK_ID = 143;
    static constexpr uint32_t CHUNK_VERSION = 1;
    static constexpr uint32_t TAG_START = 0x93465693;
    static constexpr uint32_t TAG_END = 0x56939346;

    // The game's instance for a map of the given size (cells).
    static CEffects& CreateEffects(int mapWidth, int mapHeight);
    static void DestroyEffects();
    // The running game's instance, or null.
    static CEffects* GetEffects();
    // The ticks a missile of the type takes between two cells, as the
    // creator counts them, from the cells' places in the world's plane (a
    // cell 32 units wide, a row 16 high and half a cell to the left of the
    // one above): the same on every machine whatever it shows, and whether
    // or not a record was free for the picture.
    static int GetProjectileFlightTime(int type, int fromX, int fromY, int toX, int toY);

    CEffects(int mapWidth, int mapHeight);
    ~CEffects() override;
    CEffects(const CEffects&) = delete;
    CEffects& operator=(const CEffects&) = delete;

    // Back to the state of a new instance.
    void Reset();

    int BeginFrame(int left, int top, int right, int bottom, int lastColumn) override;
    const SGfxEffectDraw* BeginRow(int y) override;
    const SGfxEffectDraw* NextInRow() override;

    int CreateSimpleEffect(int effectId, int sound, int x, int y, int delay, int lifetime, bool alternate) override;
    int CreateSettlerAnimation(int animation, int sound, int x, int y, int player, int delay) override;
    int CreateProjectile(int type, int fromX, int fromY, int toX, int toY, int delay, float startOffsetX,
                         float startOffsetY) override;
    int CreateBeam(int fromX, int fromY, int toX, int toY, int delay) override;
    int CreateVariantEffect(int effectId, int sound, int x, int y, int variant, int delay) override;
    int CreateEffect(int effectId, int x, int y) override;
    void RemoveEffect(int record) override;
    void ChangeEffectId(int record, int effectId) override;
    int GetEffectCount(int effectId) override;
    bool GetEffectInfo(int record, int& effectId, int& x, int& y, int& drawParameter) override;
    int MoveEffect(int record, int x, int y, bool stop) override;
    void SetValue(int index, int32_t value) override;
    int32_t GetValue(int index) override;
    void Cleanup() override;

    // Chunk 143. Load refuses damaged data with CKZInvalidMapException
    // before it changes anything.
    void Load(IKZChunk& chunk) override;
    void Save(IKZChunk& chunk) override;

    const SEffectRecord& GetRecord(int record) const { return m_aRecords[size_t(record)]; }
    uint16_t GetBlockHead(int block) const { return m_awBlockHeads[size_t(block)]; }
    int GetFreeCount() const;

private:
    struct SDrawState
    {
        uint32_t m_uTick = 0;
        int m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0, m_iLastColumn = 0;
        int m_iBlockRow = -1;
        int m_iRow = 0;
        int m_iCursor = 0;
        std::array<std::array<uint16_t, ROW_CAPACITY>, 16> m_aRows{};
        std::array<uint8_t, 16> m_aRowCounts{};
    };

    uint32_t Now() const;
    bool IsInsideMap(int x, int y) const;
    static int BlockOf(int x, int y) { return (y / 16) * BLOCK_COLUMNS + x / 16; }
    bool IsOver(const SEffectRecord& r, uint32_t now) const;
    // Takes a free record out of the free list, or 0.
    int TakeFree();
    void Link(int record);
    void Unlink(int record);
    void Free(int record);
    // Fills the common fields and files the record under its block.
    int Start(int effectId, int sound, int x, int y, uint32_t startTick, int drawKind);
    void PurgeExpired(bool rebuildFreeList);
    void FillDraw(const SEffectRecord& r, int32_t elapsed);
    void ScreenPoint(int x, int y, float& screenX, float& screenY) const;
    static uint8_t ClampTravel(float ticks);
    // Sets the travel from the record's screen point to the target: the
    // ticks it takes and the steps per tick on screen and on the map.
    static void SetTravel(SEffectRecord& r, float targetX, float targetY, int mapDx, int mapDy);
    // A cell outside the map taken at its edge.
    void ClampToMap(int& x, int& y) const;

    int m_iMapWidth;
    int m_iMapHeight;
    std::array<SEffectRecord, RECORDS> m_aRecords;
    std::array<uint16_t, BLOCKS> m_awBlockHeads;
    std::array<int32_t, EFFECT_IDS> m_aiLastingCounts;
    // Drawing state: never saved, never read by the logic.
    std::array<int32_t, RECORDS> m_aiValues;
    std::bitset<RECORDS> m_SoundDone;
    SDrawState m_Draw;
    SGfxEffectDraw m_DrawRecord;
    int m_iCleanupBlock = 0;
    uint32_t m_uLastFullCleanup = 0;
};
