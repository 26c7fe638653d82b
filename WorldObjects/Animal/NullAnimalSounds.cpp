// The named null of the animal sounds: silence.

#include "WorldObjects/Animal/IAnimalSounds.h"

#include "BaseLib/TraceF.h"

namespace
{
class CNullAnimalSounds final : public IAnimalSounds
{
public:
    int PlaySoundAtPosition(int, int, int) override
    {
        if (!m_bTraced)
        {
            m_bTraced = true;
            TraceF("no sound manager: animals are silent\n");
        }
        return -1;
    }
    bool IsSoundRunning(int) const override { return false; }

private:
    bool m_bTraced = false;
};
}  // namespace

IAnimalSounds& IAnimalSounds::Null()
{
    static CNullAnimalSounds s_Null;
    return s_Null;
}
