#pragma once
// The smiths' view of their economy sector's orders and weapon shares,
// answered from the sector manager.

#include "Units/Building/IBuildingSectorOrders.h"

class CBuildingSectorOrders final : public IBuildingSectorOrders
{
public:
    int GetOrder(int sector, EGoods goods, int good) override;
    void LowerOrder(int sector, EGoods goods, int good) override;
    bool IsShareMode(int sector) override;
    int GetWeaponShare(int sector, int good) override;
};

CBuildingSectorOrders& GetBuildingSectorOrders();
