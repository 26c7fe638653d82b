#pragma once
// The economy sectors' free settlers for the transport search: the nearest
// free settler of a type in a sector and taking one off the sector's list.

#include "BaseLib/TraceOnce.h"
#include "WorldCore/IEcoSectorSettlers.h"

class CEcoSectorSettlers final : public IEcoSectorSettlers
{
public:
    int FindNearestFreeSettler(int sector, int settlerType, int x, int y) override;
    void RemoveFreeSettler(int sector, int settlerId) override;
    void DiscardFreeSettlerId(int sector, int id) override;

private:
    CTraceOnce m_ForeignId{"economy sector: a free-settler id is no settler; it cannot be unlinked"};
};

CEcoSectorSettlers& GetEcoSectorSettlers();
