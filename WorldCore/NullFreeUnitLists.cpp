// The named null of the free unit lists: no settler or vehicle manager,
// every list empty.

#include "WorldCore/IFreeUnitLists.h"

#include "BaseLib/TraceF.h"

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
        if (!m_bTraced)
        {
            m_bTraced = true;
            TraceF("no settler or vehicle manager: free unit lists are empty\n");
        }
        return 0;
    }
    mutable bool m_bTraced = false;
};
}  // namespace

IFreeUnitLists& IFreeUnitLists::Null()
{
    static CNullFreeUnitLists s_Null;
    return s_Null;
}
