#pragma once
// The settlers' piles on the pile manager: a carrier's pickup or delivery
// completes the request it holds on the pile, and goods a settler drops
// land on the piles around it. The settler manager installs it for as long
// as it exists.

#include "Units/Settler/SettlerServices.h"

class CSettlerPileService final : public ISettlerPileService
{
public:
    void CompleteRequest(int pileId, int settlerId) override;
    void DropGoods(int x, int y, int good, int amount) override;
};
