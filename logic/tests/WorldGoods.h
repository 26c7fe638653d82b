#pragma once
// Per good 0..37, the goods of the running world: lying on any pile, in the
// hands of carriers and free workers, in donkeys' baskets (and a load a
// donkey has taken off its pile for a cart), aboard carts and transport
// ships, and built into a site. A scenario counts them every tick to see
// that moving goods made or lost none.

#include "Units/Building/Building.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/FreeWorkerRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/TransportShip.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"

#include <vector>

inline std::vector<int> CountWorldGoods()
{
    constexpr int GOODS = 38;
    std::vector<int> goods(GOODS, 0);
    const auto carried = [&](int good) {
        if (good > 0 && good < GOODS)
            ++goods[size_t(good)];
    };
    for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
    {
        IEntity* entity = g_pMapObjectMgr->GetEntity(id);
        if (!entity || entity->IsKilled())
            continue;
        if (const auto* pile = dynamic_cast<const CPile*>(entity))
            goods[size_t(pile->GetGood())] += pile->GetAmount();
        if (const auto* settler = dynamic_cast<const CSettler*>(entity); settler && settler->GetRole())
        {
            const ISettlerRole* role = settler->GetRole();
            if (const auto* carrier = dynamic_cast<const CCarrierRole*>(role))
                carried(carrier->GetCarriedGood());
            else if (const auto* worker = dynamic_cast<const CFreeWorkerRole*>(role))
                carried(worker->GetCarriedGood());
            else if (const auto* donkey = dynamic_cast<const CDonkeyRole*>(role))
            {
                for (const CDonkeyRole::SBasket& basket : donkey->GetBaskets())
                    goods[size_t(basket.m_iGood)] += basket.m_iAmount;
                goods[size_t(donkey->GetFetchedGood())] += donkey->GetFetchedAmount();
            }
        }
        if (const auto* cart = dynamic_cast<const CCart*>(entity))
            for (int good = 1; good < GOODS; ++good)
                goods[size_t(good)] += cart->GetGoodAmount(good);
        if (const auto* ship = dynamic_cast<const CTransportShip*>(entity))
            for (int good = 1; good < GOODS; ++good)
                goods[size_t(good)] += ship->GetGoodAmount(good);
        if (const auto* building = dynamic_cast<const CBuilding*>(entity))
            if (const auto* site = dynamic_cast<const CBuildingSiteRole*>(building->GetRole()))
                for (const int good : {BuildingGood::BOARD, BuildingGood::STONE, BuildingGood::GOLDBAR})
                    goods[size_t(good)] += site->GetUsed(good);
    }
    goods[0] = 0;
    return goods;
}
