#pragma once
// The goods of a running game by good: lying on piles and in the hands of
// carriers and free workers, with the largest pile, for the runs that
// count every good they make and use.

#include <algorithm>

#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/FreeWorkerRole.h"
#include "Units/Settler/Settler.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

struct SGoodsAround
{
    int m_aiGoods[64] = {};
    int m_iLargestPile = 0;

    // One pass over the entities.
    SGoodsAround()
    {
        for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
        {
            if (const CPile* pile = PileMgr::GetPile(id); pile && !pile->IsKilled())
            {
                m_aiGoods[pile->GetGood() & 63] += pile->GetAmount();
                m_iLargestPile = std::max(m_iLargestPile, int(pile->GetAmount()));
                continue;
            }
            const auto* settler = dynamic_cast<const CSettler*>(g_pMapObjectMgr->GetEntity(id));
            const ISettlerRole* role = settler ? settler->GetRole() : nullptr;
            if (const auto* carrier = dynamic_cast<const CCarrierRole*>(role))
                ++m_aiGoods[carrier->GetCarriedGood() & 63];
            else if (const auto* worker = dynamic_cast<const CFreeWorkerRole*>(role))
                ++m_aiGoods[worker->GetCarriedGood() & 63];
        }
        m_aiGoods[0] = 0;
    }
};
