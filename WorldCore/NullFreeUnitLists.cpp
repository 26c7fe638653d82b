// The named null of the free unit lists: no settler or vehicle manager,
// every list empty.

#include "WorldCore/IFreeUnitLists.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullFreeUnitLists final : public IFreeUnitLists
{
public:
    int GetFirstFreeSettler(int, int) const override { return Empty(); }
    int GetFirstFreeVehicle(int, int) const override { return Empty(); }

private:
    int Empty() const
    {
        m_Trace();
        return 0;
    }
    CTraceOnce m_Trace{"no settler or vehicle manager: free unit lists are empty"};
};
}  // namespace

IFreeUnitLists& IFreeUnitLists::Null()
{
    static CNullFreeUnitLists s_Null;
    return s_Null;
}
