/*
 * Saves and loads the international trader as a single chunk, through a local trader object handed
 * to the map file.
 */
#include "Units/Building/TraderWorldRows.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/TraceF.h"

namespace TraderWorldRows
{
void Store(KZ::CMapFile& file)
{
    CInternationalTrader trader;
    file.SaveChunkObject(CInternationalTrader::CHUNK_ID, 0, trader);
}

void Load(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    CInternationalTrader::Reset();
    try
    {
        CInternationalTrader trader;
        file.LoadChunkObject(CInternationalTrader::CHUNK_ID, 0, trader, true);
    }
    catch (const CKZInvalidMapException&)
    {
        // Reset once more, because reading may have stopped partway and left some of the table
        // filled.
        CInternationalTrader::Reset();
        TraceF("international trade: damaged chunk, the trader starts afresh");
    }
}
}  // namespace TraderWorldRows
