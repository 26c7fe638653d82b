// The named null of the Dark Tribe's land rules: land never changes.

#include "WorldCore/IDarkTribe.h"

#include "BaseLib/TraceF.h"

namespace
{
class CNullDarkTribe final : public IDarkTribe
{
public:
    void SpreadDarkLand(int, int, bool) override { Trace(); }
    void MakeLandGreen(int, int, int) override { Trace(); }

private:
    void Trace()
    {
        if (!m_bTraced)
        {
            m_bTraced = true;
            TraceF("no Dark Tribe rules: land does not change\n");
        }
    }
    bool m_bTraced = false;
};
}  // namespace

IDarkTribe& IDarkTribe::Null()
{
    static CNullDarkTribe s_Null;
    return s_Null;
}
