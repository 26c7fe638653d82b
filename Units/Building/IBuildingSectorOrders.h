#pragma once
// What the smiths read of their economy sector: the open orders of each
// tool and weapon good (0..100, 100 without end), the weapon shares and
// whether the sector makes weapons by share. The economy keeps them; the
// running game installs the answers, without one the named null knows no
// order and says so once in the trace.

class IBuildingSectorOrders
{
public:
    enum class EGoods
    {
        TOOLS,
        WEAPONS,
    };
    static constexpr int ENDLESS = 100;

    virtual ~IBuildingSectorOrders() = default;
    // The sector's open order of the good, 0 when it orders none.
    virtual int GetOrder(int sector, EGoods goods, int good) = 0;
    // One piece of the good's order is made.
    virtual void LowerOrder(int sector, EGoods goods, int good) = 0;
    virtual bool IsShareMode(int sector) = 0;
    // The weapon good's share in percent, 0 for a good without one.
    virtual int GetWeaponShare(int sector, int good) = 0;

    static IBuildingSectorOrders& Null();
};
