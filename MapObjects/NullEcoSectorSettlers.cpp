// The named null of the sectors' free settlers: no economy sectors.

#include "MapObjects/IEcoSectorSettlers.h"

#include "BaseLib/TraceOnce.h"

namespace
{
// The search answers 0 for no settler found, and both removals do nothing, as there is no list to
// take an id from.
class CNullEcoSectorSettlers final : public IEcoSectorSettlers
{
public:
    int FindNearestFreeSettler(int, int, int, int) override
    {
        Trace();
        return 0;
    }
    void RemoveFreeSettler(int, int) override { Trace(); }
    void DiscardFreeSettlerId(int, int) override { Trace(); }

private:
    void Trace()
    {
        m_Trace();
    }
    // One trace object serves all three methods, so whichever is called first uses it up.
    CTraceOnce m_Trace{"no economy sectors: no free settlers"};
};
}  // namespace

IEcoSectorSettlers& IEcoSectorSettlers::Null()
{
    static CNullEcoSectorSettlers s_Null;
    return s_Null;
}
