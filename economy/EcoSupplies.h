#pragma once
// The economy's answers to the vehicles: a war machine's ammunition is the
// sector manager's nearest pile of the good; each order of a foundation cart
// becomes one delivery by a free carrier from the sector's nearest pile of
// the good. A test's recorder derives from it and keeps the economy's
// answers for what it does not watch.

#include "Units/Vehicle/IEcoSupplies.h"

class CEcoSupplies : public IEcoSupplies
{
public:
    static CEcoSupplies& GetInstance();

    int FindNearestPileOfGood(int player, int x, int y, int good) override;
    bool OrderGoodDelivery(int sector, int targetId, int good) override;
};
