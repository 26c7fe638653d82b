#include "Units/Settler/SettlerServices.h"

#include "BaseLib/TraceOnce.h"

namespace
{
// Without graphics sets every settler type stands in sprite 1, as the sets
// answer for a file set they lack: 0 would mean "no animation", and a type
// without one gets no built-in job lists, so every settler would stand
// without a list and never start its work.
class CNullGfxSpriteIndex final : public IGfxSpriteIndex
{
public:
    int GetFirstSpriteIndex(int, int) override
    {
        m_Trace();
        return 1;
    }

private:
    CTraceOnce m_Trace{"no graphics sprite index installed: every settler stands in sprite 1"};
};
}  // namespace

IGfxSpriteIndex& IGfxSpriteIndex::Null()
{
    static CNullGfxSpriteIndex s_Null;
    return s_Null;
}
