// The named null of the animals' effects: no smoke.

#include "MapObjects/Animal/IAnimalEffects.h"

#include "BaseLib/TraceF.h"

namespace
{
class CNullAnimalEffects final : public IAnimalEffects
{
public:
    void CreateSimpleEffect(int, int, int, int) override
    {
        // The flag lets the line through once, however many animals vanish.
        if (m_bTraced)
            return;
        m_bTraced = true;
        TraceF("no effects manager: animals vanish without smoke\n");
    }

private:
    bool m_bTraced = false;
};
}  // namespace

IAnimalEffects& IAnimalEffects::Null()
{
    // Built at the first call and shared by all callers, so the trace appears once per program
    // run.
    static CNullAnimalEffects s_Null;
    return s_Null;
}
