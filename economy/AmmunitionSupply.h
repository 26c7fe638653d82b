#pragma once
// The economy's answer to a war machine that orders ammunition: the sector
// manager's nearest pile of the good.

#include "Units/Vehicle/IAmmunitionSupply.h"

class CAmmunitionSupply final : public IAmmunitionSupply
{
public:
    static CAmmunitionSupply& GetInstance();

    int FindNearestPileOfGood(int player, int x, int y, int good) override;
};
