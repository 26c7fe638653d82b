#pragma once
// Per good 0..37, the goods of the running world: lying on any pile, in a
// carrier's hands and built into a site. A scenario counts them every tick
// to see that moving goods made or lost none.

#include "Units/Building/Building.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"

#include <vector>

inline std::vector<int> CountWorldGoods()
{
    std::vector<int> goods(38, 0);
    for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
    {
        IEntity* entity = g_pMapObjectMgr->GetEntity(id);
        if (!entity || entity->IsKilled())
            continue;
        if (const auto* pile = dynamic_cast<const CPile*>(entity))
            goods[size_t(pile->GetGood())] += pile->GetAmount();
        if (const auto* settler = dynamic_cast<const CSettler*>(entity); settler && settler->GetRole() &&
            settler->GetRole()->GetRoleType() == SettlerType::CARRIER)
            if (const int good = static_cast<const CCarrierRole*>(settler->GetRole())->GetCarriedGood(); good > 0)
                ++goods[size_t(good)];
        if (const auto* building = dynamic_cast<const CBuilding*>(entity))
            if (const auto* site = dynamic_cast<const CBuildingSiteRole*>(building->GetRole()))
                for (const int good : {BuildingGood::BOARD, BuildingGood::STONE, BuildingGood::GOLDBAR})
                    goods[size_t(good)] += site->GetUsed(good);
    }
    return goods;
}
