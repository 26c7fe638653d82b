#pragma once
// Path finding as the world core calls it: the tiling's full build,
// per-tick step, cell updates and sector queries, and the walkers of a
// stored moving entity read back. Declared here because the world layers
// drive it (ground and territory changes, loading) although path finding
// builds it; reached through Service<ITiling>() while a world exists.

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "BaseLib/TraceOnce.h"
#include "WorldCore/Walking.h"

struct T_GFX_MAP_ELEMENT;

class ITiling
{
public:
    virtual ~ITiling() = default;

    virtual void Init(int width, T_GFX_MAP_ELEMENT* render, uint8_t* flags, uint16_t* landMap,
                      uint16_t* clearanceMap, uint8_t* scratch, bool notifyEconomy) = 0;
    virtual void Done() = 0;
    virtual void Tick() = 0;
    virtual void BlockCell(int x, int y) = 0;
    virtual void BlockWaterCell(int x, int y) = 0;
    virtual void UnblockCell(int x, int y) = 0;
    virtual void UnblockWaterCell(int x, int y) = 0;
    virtual void SetCellOwner(int x, int y, int owner) = 0;
    virtual bool AreBlocksLandLinked(int bx, int by, int bx2, int by2) const = 0;
    virtual int GetWalkSectorSize(int id) const = 0;
    virtual int GetEcoSectorSize(int id) const = 0;
    virtual uint32_t GetEcoSectorPosition(int id) = 0;
    virtual int GetCellCount() const = 0;
    virtual int GetLandCellCount() const = 0;
    virtual int GetNonLandCellCount() const = 0;
    virtual int GetOwnerLandCells(int owner) const = 0;
    virtual bool IsFootprintFree(int x, int y, int rows, const uint32_t* patterns, uint8_t flagMask) const = 0;
    virtual void Rebuild() = 0;
    // The owner of a tile id of the tile layer, 0 for an id that is no tile.
    virtual int GetTileOwner(uint16_t tileId) const = 0;
    // Whether the tiling is built over a map.
    virtual bool IsBuilt() const = 0;
    // The walk sector and the clearance (water) sector of a cell; 0 for none.
    virtual int GetCellWalkSector(int cell) const = 0;
    virtual int GetCellClearanceSector(int cell) const = 0;

    // A moving entity's stored walker of any kind of path finding; null when
    // the stream holds none that path finding knows.
    virtual std::unique_ptr<CWalking> LoadWalking(std::istream& stream) = 0;

    // No tiling: nothing is built, every query answers 0 or false.
    static ITiling& Null();
};

// The named null for a program or test without the service; it says once
// in the trace: "no tiling: cell changes dropped, every sector query answers 0".
class CNullTiling final : public ITiling
{
public:
    void Init(int, T_GFX_MAP_ELEMENT*, uint8_t*, uint16_t*, uint16_t*, uint8_t*, bool) override { m_Trace(); }
    void Done() override { m_Trace(); }
    void Tick() override { m_Trace(); }
    void BlockCell(int, int) override { m_Trace(); }
    void BlockWaterCell(int, int) override { m_Trace(); }
    void UnblockCell(int, int) override { m_Trace(); }
    void UnblockWaterCell(int, int) override { m_Trace(); }
    void SetCellOwner(int, int, int) override { m_Trace(); }
    bool AreBlocksLandLinked(int, int, int, int) const override { return m_Trace(), false; }
    int GetWalkSectorSize(int) const override { return m_Trace(), 0; }
    int GetEcoSectorSize(int) const override { return m_Trace(), 0; }
    uint32_t GetEcoSectorPosition(int) override { return m_Trace(), 0; }
    int GetCellCount() const override { return m_Trace(), 0; }
    int GetLandCellCount() const override { return m_Trace(), 0; }
    int GetNonLandCellCount() const override { return m_Trace(), 0; }
    int GetOwnerLandCells(int) const override { return m_Trace(), 0; }
    bool IsFootprintFree(int, int, int, const uint32_t*, uint8_t) const override { return m_Trace(), false; }
    void Rebuild() override { m_Trace(); }
    int GetTileOwner(uint16_t) const override { return m_Trace(), 0; }
    bool IsBuilt() const override { return m_Trace(), false; }
    int GetCellWalkSector(int) const override { return m_Trace(), 0; }
    int GetCellClearanceSector(int) const override { return m_Trace(), 0; }
    std::unique_ptr<CWalking> LoadWalking(std::istream&) override { return m_WalkerTrace(), nullptr; }

private:
    CTraceOnce m_Trace{"no tiling: cell changes dropped, every sector query answers 0"};
    CTraceOnce m_WalkerTrace{"no path finding: a stored walker cannot be read"};
};
