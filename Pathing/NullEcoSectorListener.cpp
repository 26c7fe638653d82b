// The named null of the economy listener: a tiling without an economy.

#include "Pathing/IEcoSectorListener.h"

#include "BaseLib/TraceF.h"

namespace
{
class CNullEcoSectorListener final : public IEcoSectorListener
{
public:
    int CreateSectorFor(int) override { return Trace(), 0; }
    void OnCellSectorChanged(int, int, int) override { Trace(); }
    void SetMergePending(int, int) override { Trace(); }
    void MergeSectors(int, int) override { Trace(); }
    void SplitSector(int, int) override { Trace(); }
    void DeleteSectorById(int) override { Trace(); }

private:
    void Trace()
    {
        if (m_bTraced)
            return;
        m_bTraced = true;
        TraceF("no economy: sector reports of the tiling dropped\n");
    }
    bool m_bTraced = false;
};
}  // namespace

IEcoSectorListener& IEcoSectorListener::Null()
{
    static CNullEcoSectorListener s_Null;
    return s_Null;
}
