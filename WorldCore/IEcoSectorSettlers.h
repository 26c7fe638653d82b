#pragma once
// The economy sectors' free settlers, as the transport search uses them:
// the nearest free settler of a type in a sector, and taking one off the
// sector's free list. The null has no free settlers.

class IEcoSectorSettlers
{
public:
    virtual ~IEcoSectorSettlers() = default;

    // Of the sector's free settlers of the type whose state bit 0x1000 is
    // set, the one nearest to (x, y); 0 when there is none.
    virtual int FindNearestFreeSettler(int sector, int settlerType, int x, int y) = 0;
    // Unlinks the id from the sector's free list and clears its listed flag.
    virtual void RemoveFreeSettler(int sector, int settlerId) = 0;
    // Drops an id that turned out not to be a settler from the free list
    // without touching the entity that holds it.
    virtual void DiscardFreeSettlerId(int sector, int id) = 0;

    static IEcoSectorSettlers& Null();
};
