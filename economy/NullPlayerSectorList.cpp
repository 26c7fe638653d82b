// The named null of the players' sector lists: no player keeps a list.

#include "BaseLib/TraceOnce.h"
#include "economy/IPlayerSectorList.h"

namespace
{
class CNullPlayerSectorList final : public IPlayerSectorList
{
public:
    void AddSector(int, int) override { m_Trace(); }
    void RemoveSector(int, int) override { m_Trace(); }
    std::vector<int> GetSectors(int) override
    {
        m_Trace();
        return {};
    }

private:
    CTraceOnce m_Trace{"no players' sector lists installed: nothing there"};
};
}  // namespace

IPlayerSectorList& IPlayerSectorList::Null()
{
    static CNullPlayerSectorList s_Null;
    return s_Null;
}
