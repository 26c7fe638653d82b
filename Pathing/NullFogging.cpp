// The named null of the fog of war: a world nobody sees.

#include "Pathing/IFogging.h"

#include "BaseLib/TraceF.h"

namespace
{
class CNullFogging final : public IFogging
{
public:
    void Load(IKZChunk&) override { Trace(); }
    void Save(IKZChunk&) override { Trace(); }
    void Init(T_GFX_MAP_ELEMENT*, uint8_t*, int, const uint8_t*) override { Trace(); }
    void Done() override { Trace(); }
    void Rebuild() override { Trace(); }
    void Tick() override { Trace(); }
    void RevealAll(bool) override { Trace(); }
    void OnCellOwnerChanged(int, int, int) override { Trace(); }
    bool IsVisible(int, int) const override { return Trace(), false; }
    void EnableLandExploredCheck(uint8_t) override { Trace(); }
    bool IsAlmostAllLandExplored() const override { return Trace(), false; }
    int GetBaseLevel(int) const override { return Trace(), 0; }
    int GetSightLevel(int) const override { return Trace(), 0; }
    int GetShownBeforeLevel(int) const override { return Trace(), 0; }
    int GetShownLevel(int) const override { return Trace(), 0; }

private:
    void Trace() const
    {
        if (m_bTraced)
            return;
        m_bTraced = true;
        TraceF("no fog of war: nothing is seen\n");
    }
    mutable bool m_bTraced = false;
};
}  // namespace

IFogging& IFogging::Null()
{
    static CNullFogging s_Null;
    return s_Null;
}
