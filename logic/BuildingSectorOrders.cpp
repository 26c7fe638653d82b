/*
 * Answers questions about orders and shares by fetching the sector from g_ESMgr on each call, and
 * keeps no state of its own. An unknown sector gives 0 or false, and lowering an order there does
 * nothing.
 */
#include "logic/BuildingSectorOrders.h"

#include <algorithm>
#include <vector>

#include "economy/ESMgr.h"
#include "economy/EcoSector.h"

namespace
{
// The good's place in the sector's list, -1 when the sector has none of it.
int IndexOf(const std::vector<uint8_t>& goods, int good)
{
    const auto found = std::find(goods.begin(), goods.end(), good);
    return found == goods.end() ? -1 : int(found - goods.begin());
}
}  // namespace

// The goods list and the order list run parallel: with goods {7, 9} and orders {2, 4}, good 9 has
// index 1 and the answer is 4. Any goods value other than WEAPONS reads the tool lists.
int CBuildingSectorOrders::GetOrder(int sector, EGoods goods, int good)
{
    const CEcoSector* s = g_ESMgr.GetSector(sector);
    if (!s)
        return 0;
    const bool weapons = goods == EGoods::WEAPONS;
    const std::vector<uint8_t>& orders = weapons ? s->GetWeaponOrders() : s->GetToolOrders();
    const int index = IndexOf(weapons ? s->GetWeaponGoods() : s->GetToolGoods(), good);
    return index >= 0 && size_t(index) < orders.size() ? orders[size_t(index)] : 0;
}

void CBuildingSectorOrders::LowerOrder(int sector, EGoods goods, int good)
{
    if (CEcoSector* s = g_ESMgr.GetSector(sector))
    {
        if (goods == EGoods::WEAPONS)
            s->ChangeWeaponOrder(good, -1);
        else
            s->ChangeToolOrder(good, -1);
    }
}

bool CBuildingSectorOrders::IsShareMode(int sector)
{
    const CEcoSector* s = g_ESMgr.GetSector(sector);
    return s && s->GetShareProduction() == 100;
}

int CBuildingSectorOrders::GetWeaponShare(int sector, int good)
{
    const CEcoSector* s = g_ESMgr.GetSector(sector);
    const int index = s ? IndexOf(s->GetWeaponGoods(), good) : -1;
    // The share is asked for by list index, whereas LowerOrder passes the good itself.
    return index >= 0 ? s->GetWeaponShare(index) : 0;
}

CBuildingSectorOrders& GetBuildingSectorOrders()
{
    static CBuildingSectorOrders s_Orders;
    return s_Orders;
}
