// The named null of the huntable animals: no animal manager, nothing to hunt.

#include "MapObjects/IHuntableAnimals.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullHuntableAnimals final : public IHuntableAnimals
{
public:
    bool IsHuntable(int) const override
    {
        m_Trace();
        return false;
    }

private:
    CTraceOnce m_Trace{"no animal manager: no animal is huntable"};
};
}  // namespace

IHuntableAnimals& IHuntableAnimals::Null()
{
    static CNullHuntableAnimals s_Null;
    return s_Null;
}
