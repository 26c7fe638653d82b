#pragma once
// The economy's answer to a foundation cart: each order becomes one
// delivery by a free carrier from the sector's nearest pile of the good.

#include "Units/Vehicle/IFoundationSupply.h"

class CFoundationSupply final : public IFoundationSupply
{
public:
    static CFoundationSupply& GetInstance();

    bool OrderGoodDelivery(int sector, int targetId, int good) override;
};
