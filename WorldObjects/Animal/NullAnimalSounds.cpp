// The named null of the animal sounds: silence.

#include "WorldObjects/Animal/IAnimalSounds.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullAnimalSounds final : public IAnimalSounds
{
public:
    // Every request is answered with -1 after the trace, and IsSoundRunning returns false for any
    // value, -1 included.
    int PlaySoundAtPosition(int, int, int) override
    {
        m_Trace();
        return -1;
    }
    bool IsSoundRunning(int) const override { return false; }

private:
    CTraceOnce m_Trace{"no sound manager: animals are silent"};
};
}  // namespace

IAnimalSounds& IAnimalSounds::Null()
{
    // Built at the first call and shared by all callers.
    static CNullAnimalSounds s_Null;
    return s_Null;
}
