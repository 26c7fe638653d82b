// The named null of the smiths' sector orders.

#include "BaseLib/TraceF.h"
#include "Units/Building/IBuildingSectorOrders.h"

namespace
{
// The caller owns the flag, so each service reports itself once.
void TraceOnce(bool& traced, const char* service)
{
    if (traced)
        return;
    traced = true;
    TraceF("%s: none installed, nothing there\n", service);
}

class CNullBuildingSectorOrders final : public IBuildingSectorOrders
{
public:
    // An order of 0 makes ChooseOrderedProduct skip the product, and with share mode off no weapon
    // is drawn either: the smiths stay idle.
    int GetOrder(int, EGoods, int) override { return Say(), 0; }
    void LowerOrder(int, EGoods, int) override { Say(); }
    bool IsShareMode(int) override { return Say(), false; }
    int GetWeaponShare(int, int) override { return Say(), 0; }

private:
    void Say() { TraceOnce(m_bTraced, "sector orders for buildings"); }
    bool m_bTraced = false;
};
}  // namespace

IBuildingSectorOrders& IBuildingSectorOrders::Null()
{
    // One object for all callers, made on first use.
    static CNullBuildingSectorOrders s_Null;
    return s_Null;
}
