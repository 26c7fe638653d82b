/*
 * Hands the world's save, load, start and end steps to the one global future events object. Load
 * fills the instance that Create made, so Create must run first; it also replaces an earlier
 * instance.
 */
#include "WorldObjects/FutureEvents/FutureEventWorldRows.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"

namespace
{
CFutureEvents& RequireFutureEvents()
{
    if (!g_pFutureEvents)
        throw CKZInvalidMapException();
    return *g_pFutureEvents;
}
}  // namespace

namespace FutureEventWorldRows
{
void Store(KZ::CMapFile& file)
{
    file.SaveChunkObject(uint16_t(CFutureEvents::CHUNK_ID), 0, RequireFutureEvents());
}

void Load(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    file.LoadChunkObject(uint16_t(CFutureEvents::CHUNK_ID), 0, RequireFutureEvents(), false);
}

void Create() { CreateFutureEvents(); }
void Destroy() { DestroyFutureEvents(); }
}  // namespace FutureEventWorldRows
