// The named null of the sectors' free settlers: no economy sectors.

#include "WorldCore/IEcoSectorSettlers.h"

#include "BaseLib/TraceF.h"

namespace
{
class CNullEcoSectorSettlers final : public IEcoSectorSettlers
{
public:
    int FindNearestFreeSettler(int, int, int, int) override
    {
        Trace();
        // 0 lies outside the entity ids, which start at 1, so it means that no settler was found.
        return 0;
    }
    void RemoveFreeSettler(int, int) override { Trace(); }
    void DiscardFreeSettlerId(int, int) override { Trace(); }

private:
    void Trace()
    {
        // The flag lives in the object, and Null hands out a single one, so the three methods
        // together write the line once.
        if (!m_bTraced)
        {
            m_bTraced = true;
            TraceF("no economy sectors: no free settlers\n");
        }
    }
    bool m_bTraced = false;
};
}  // namespace

IEcoSectorSettlers& IEcoSectorSettlers::Null()
{
    static CNullEcoSectorSettlers s_Null;
    return s_Null;
}
