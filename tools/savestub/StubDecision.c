#include "StubDecision.h"

enum EStubAnswer StubDecide(int opened, uint32_t start, uint32_t fileSize, int seekOk)
{
    if (!opened)
        return STUB_SAY_SAVEGAME;
    if (start < STUB_MIN_DATA_START)
        return STUB_SAY_NOT_SAVEGAME;
    /* A seek past the end succeeds, so a start beyond the file is told
       from the size: no container could follow there. */
    if (fileSize < STUB_CONTAINER_HEADER || start > fileSize - STUB_CONTAINER_HEADER)
        return STUB_SAY_NOT_SAVEGAME;
    if (!seekOk)
        return STUB_SAY_NOTHING;
    return STUB_SAY_SAVEGAME;
}
