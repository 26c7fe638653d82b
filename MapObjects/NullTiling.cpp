// The named null of the tiling: a world without path finding. Every change
// is dropped and every query answers "nothing there"; the first call says so
// in the trace.

#include "MapObjects/ITiling.h"

#include "BaseLib/TraceF.h"

namespace
{
// Blocking, unblocking and owner changes leave no state behind, so a query gives the same answer
// before and after them.
class CNullTiling final : public ITiling
{
public:
    // None of the passed map arrays is read, written or kept.
    void Init(int, T_GFX_MAP_ELEMENT*, uint8_t*, uint16_t*, uint16_t*, uint8_t*, bool) override { Trace(); }
    void Done() override { Trace(); }
    void Tick() override { Trace(); }
    void BlockCell(int, int) override { Trace(); }
    void BlockWaterCell(int, int) override { Trace(); }
    void UnblockCell(int, int) override { Trace(); }
    void UnblockWaterCell(int, int) override { Trace(); }
    void SetCellOwner(int, int, int) override { Trace(); }
    // In these queries the comma operator traces first and then yields the answer. False here
    // means that no two blocks count as linked by land.
    bool AreBlocksLandLinked(int, int, int, int) const override { return Trace(), false; }
    int GetWalkSectorSize(int) const override { return Trace(), 0; }
    int GetEcoSectorSize(int) const override { return Trace(), 0; }
    uint32_t GetEcoSectorPosition(int) override { return Trace(), 0; }
    int GetCellCount() const override { return Trace(), 0; }
    int GetLandCellCount() const override { return Trace(), 0; }
    int GetNonLandCellCount() const override { return Trace(), 0; }
    int GetOwnerLandCells(int) const override { return Trace(), 0; }
    // False means not free, so a caller that needs free ground is refused everywhere.
    bool IsFootprintFree(int, int, int, const uint32_t*, uint8_t) const override { return Trace(), false; }
    void Rebuild() override { Trace(); }
    int GetTileOwner(uint16_t) const override { return Trace(), 0; }

private:
    void Trace() const
    {
        if (m_bTraced)
            return;
        m_bTraced = true;
        TraceF("no tiling: cell updates dropped, sector queries answer 0\n");
    }
    // Mutable because the const queries must also be able to record that the line was written.
    mutable bool m_bTraced = false;
};
}  // namespace

ITiling& ITiling::Null()
{
    static CNullTiling s_Null;
    return s_Null;
}
