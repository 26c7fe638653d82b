// The program's one null of the frame counts.

#include "WorldCore/IGfxFrameCounts.h"

IGfxFrameCounts& IGfxFrameCounts::Null()
{
    static CNullGfxFrameCounts s_Null;
    return s_Null;
}
