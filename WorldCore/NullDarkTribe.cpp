// The named null of the Dark Tribe's rules: land never changes, slaves stay idle.

#include "WorldCore/IDarkTribe.h"

#include "BaseLib/TraceOnce.h"

namespace
{
// Each rule only traces, so callers can use the service without testing for its presence.
class CNullDarkTribe final : public IDarkTribe
{
public:
    void SpreadDarkLand(int, int, bool) override { Trace(); }
    void MakeLandGreen(int, int, int) override { Trace(); }
    void AssignSlavedSettler(int) override { Trace(); }
    int CreateFarmWorker(int) override
    {
        Trace();
        // No worker was made, and -1 cannot be mistaken for an entity id, which starts at 1.
        return -1;
    }
    int SendToDarkTemple(int, int) override
    {
        Trace();
        // The same negative answer as for a farm worker: nobody was sent.
        return -1;
    }
    void ReleaseHelper(int, int) override { Trace(); }

private:
    void Trace()
    {
        m_Trace();
    }
    CTraceOnce m_Trace{"no Dark Tribe rules: land and slaves do not change"};
};
}  // namespace

IDarkTribe& IDarkTribe::Null()
{
    static CNullDarkTribe s_Null;
    return s_Null;
}
