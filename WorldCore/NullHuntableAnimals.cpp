// The named null of the huntable animals: no animal manager, nothing to hunt.

#include "WorldCore/IHuntableAnimals.h"

#include "BaseLib/TraceF.h"

namespace
{
class CNullHuntableAnimals final : public IHuntableAnimals
{
public:
    bool IsHuntable(int) const override
    {
        if (!m_bTraced)
        {
            m_bTraced = true;
            TraceF("no animal manager: no animal is huntable\n");
        }
        return false;
    }

private:
    mutable bool m_bTraced = false;
};
}  // namespace

IHuntableAnimals& IHuntableAnimals::Null()
{
    static CNullHuntableAnimals s_Null;
    return s_Null;
}
