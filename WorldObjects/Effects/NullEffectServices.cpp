// The named null of the effects' services.

#include "WorldObjects/Effects/IEffectServices.h"

#include "BaseLib/TraceOnce.h"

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
    // A template lets the unsigned tick and the int answers share one trace object.
    template <class T>
    T Traced(T value)
    {
        m_Trace();
        return value;
    }
    CTraceOnce m_Trace{"no game services for the effects: tick 0, people 0, no sound"};
};
}  // namespace

IEffectServices& IEffectServices::Null()
{
    // Built on the first call and shared by all callers, so its trace state lasts longer than a
    // single game.
    static CNullEffectServices s_Null;
    return s_Null;
}
