#pragma once
// What the working settlers do to their building's piles (a good put in, a
// good taken out) and the hunters' arrows through the effects.

#include "Units/Settler/SettlerRoleServices.h"

class CSettlerStockService final : public ISettlerStockService
{
public:
    void AddGoods(int pileId, int amount) override;
    void TakeGoods(int pileId, int amount) override;
    void CreateProjectile(int type, int fromX, int fromY, int toX, int toY, int delay) override;
};

CSettlerStockService& GetSettlerStockService();
