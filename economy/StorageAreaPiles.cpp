/*
 * Both functions share one trace object, so whichever runs first spends the message; the pile
 * lookup answers 0 for none.
 */
#include "economy/StorageAreaPiles.h"

#include "BaseLib/TraceOnce.h"

namespace
{
const CTraceOnce& NoStorageAreas()
{
    static const CTraceOnce s_Trace{"no storage areas for the economy installed: nothing there"};
    return s_Trace;
}
}  // namespace

int GetFreeStoragePile(int)
{
    NoStorageAreas()();
    return 0;
}

void ReserveStoragePile(int, int, int)
{
    NoStorageAreas()();
}
