// The named null of the effects' services.

#include "WorldObjects/Effects/IEffectServices.h"

#include "BaseLib/TraceF.h"

namespace
{
class CNullEffectServices final : public IEffectServices
{
public:
    uint32_t GetCurrentTick() override { return Traced(0u); }
    int GetPlayerRace(int) override { return Traced(0); }
    int GetPlayerColour(int) override { return Traced(0); }
    int PlaySoundAtPosition(int, int, int, int) override { return Traced(0); }

private:
    template <class T>
    T Traced(T value)
    {
        if (!m_bTraced)
        {
            m_bTraced = true;
            TraceF("no game services for the effects: tick 0, people 0, no sound\n");
        }
        return value;
    }
    bool m_bTraced = false;
};
}  // namespace

IEffectServices& IEffectServices::Null()
{
    static CNullEffectServices s_Null;
    return s_Null;
}
