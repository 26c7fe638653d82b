// The sector's goods distribution: waiting buildings matched with piles,
// one carrier transport per good and pass, and the storage places.

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/AnimatedEntity.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldCore/GridGeometry.h"
#include "economy/EcoSector.h"
#include "WorldCore/LinkKinds.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingRole.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerWorld.h"
#include "economy/StorageAreaPiles.h"

namespace
{
constexpr int MAX_CANDIDATES = 100;
constexpr int MAX_CONSUMERS = 64;
// Wildcard in a good's consumer list: it matches a waiting building of whatever type. It lies
// above the range of the delivery counters, so its deliveries are taken as 0.
constexpr int ANY_BUILDING = 81;
constexpr int BUILDING_PORT = 32;
constexpr int BUILDING_MARKETPLACE = 33;

// Gives null for an id of 0 or below and while there is no object manager, so callers can pass the
// 0 that means "no pile" straight in and test only the result.
IEntity* Entity(int id)
{
    return g_pMapObjectMgr && id > 0 ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

int DistanceBetween(int x, int y, const IEntity& other)
{
    return GetHexDistance(other.GetX() - x, other.GetY() - y);
}

IBuildingRole* RoleOf(int buildingId)
{
    const CBuilding* building = GetBuilding(buildingId);
    return building ? building->GetRole() : nullptr;
}

// Yields 0 when the building or its role is gone. DistributeGood reads the free space from this
// pile, while the goods go to the one GetDeliveryPile names.
int GetPileForGood(int buildingId, int good)
{
    IBuildingRole* role = RoleOf(buildingId);
    return role ? role->GetPileForGood(good) : 0;
}

int GetDeliveryPile(int buildingId, int good)
{
    IBuildingRole* role = RoleOf(buildingId);
    return role ? role->GetDeliveryPile(good) : 0;
}
}  // namespace

// A site has the fixed score 65536, and other places score weight * 65536 / distance. Weight 3 at
// distance 6 gives 32768 and loses to a site; weight 6 at distance 3 gives 131072 and beats it. A
// weight of 0 or less scores 0, which DistributeGood does not accept.
uint32_t CEcoSector::ScoreCandidate(bool site, int freeSpaceWeight, int distance)
{
    if (site)
        return 65536;
    // A storage area's own pile lies at distance 0: it counts as 1.
    const uint64_t d = distance < 1 ? 1 : uint64_t(distance);
    const uint64_t weight = freeSpaceWeight < 0 ? 0 : uint64_t(freeSpaceWeight);
    // The product is formed in 64 bits and capped, since a large weight at a short distance would
    // otherwise wrap into a small score.
    return uint32_t(std::min<uint64_t>(weight * 65536 / d, UINT32_MAX));
}

// The consumer type that got the fewest deliveries for its share and has
// a building with work enabled in the queue; -1 for none.
int CEcoSector::ChooseConsumerType(int good, const std::vector<int>& types, const std::vector<int>& shares) const
{
    int chosen = -1;
    int64_t lowest = INT64_MAX;
    for (size_t i = 0; i < types.size(); ++i)
    {
        const int type = types[i];
        if (shares[i] <= 0)
            continue;
        // Only the consumer types below 42 keep delivery counters.
        const int64_t deliveries = type >= 0 && type < CONSUMER_TYPES ? m_awDeliveries[size_t(type)] : 0;
        // Deliveries per share, scaled by 256 to keep precision in whole numbers. With 2
        // deliveries and share 50 the ratio is 640 / 50 = 12, with 1 delivery and share 20 it is
        // 384 / 20 = 19, so the first type is next. The added 128 lets the larger share win while
        // both have no deliveries: 128 / 50 = 2 against 128 / 20 = 6.
        const int64_t ratio = (deliveries * 256 + 128) / shares[i];
        // On equal ratios the type listed earlier stays chosen. The queue is searched only for a
        // type that would take the lead.
        if (ratio >= lowest)
            continue;
        const bool waiting = std::any_of(m_aNeeds[size_t(good)].begin(), m_aNeeds[size_t(good)].end(), [&](uint16_t id) {
            const CBuilding* b = GetLiveBuilding(id);
            return b && b->GetPlayer() == m_byPlayer && b->HasStateFlags(BuildingFlag::WORK) &&
                   (type == ANY_BUILDING || b->GetType() == type);
        });
        if (waiting)
        {
            chosen = type;
            lowest = ratio;
        }
    }
    return chosen;
}

// Orders at most one transport. The need queue is used up by the call whatever the result, so a
// building that was not served must be queued again to be considered later.
void CEcoSector::DistributeGood(int good)
{
    CBuildingSupplyPriority::SConsumer pairs[MAX_CONSUMERS];
    const int count = m_pSupplyPriority->GetConsumersOfGood(good, pairs, MAX_CONSUMERS);
    std::vector<int> types, shares;
    for (int i = 0; i < count; ++i)
    {
        types.push_back(pairs[i].m_iBuildingType);
        shares.push_back(pairs[i].m_iShare);
    }
    // ChooseConsumerType reads the need queue, so it has to run before the swap below empties it.
    // With -1 for a good that has consumers, only marketplaces and ports can still qualify.
    const int chosen = count > 0 ? ChooseConsumerType(good, types, shares) : -1;

    // A queued id may name a building that is gone, or whose id went to
    // another object: only live buildings of the sector's player qualify.
    std::vector<uint16_t> queue;
    queue.swap(m_aNeeds[size_t(good)]);
    std::vector<const CBuilding*> candidates;
    for (uint16_t id : queue)
    {
        if (int(candidates.size()) >= MAX_CANDIDATES)
            break;
        const CBuilding* b = GetLiveBuilding(id);
        if (!b || b->GetPlayer() != m_byPlayer)
            continue;
        const bool trader = b->GetType() == BUILDING_MARKETPLACE || b->GetType() == BUILDING_PORT;
        // A good without a consumer list goes to each valid building in the queue, even one
        // without work enabled. Otherwise work must be enabled, and the type must be the chosen
        // one, unless the building is a trader.
        if (count == 0 || (b->HasStateFlags(BuildingFlag::WORK) &&
                           (trader || chosen == ANY_BUILDING || (chosen >= 0 && b->GetType() == chosen))))
            candidates.push_back(b);
    }

    int best = 0, bestSource = 0;
    uint32_t bestScore = 0;
    for (const CBuilding* b : candidates)
    {
        const int id = b->GetId();
        const int source = g_cPileMgr.FindNearestPile(m_awPiles[size_t(good)], b->GetX(), b->GetY());
        const IEntity* pile = Entity(source);
        // If the nearest pile is the building's own delivery pile, the goods would be carried onto
        // themselves; skipping it here lets another candidate win.
        if (!pile || GetDeliveryPile(id, good) == source)
            continue;
        const CPile* place = PileMgr::GetPile(GetPileForGood(id, good));
        if (!place)
            continue;
        const bool site = b->HasStateFlags(BuildingFlag::SITE_LAID_OUT);
        const uint32_t score =
            ScoreCandidate(site, place->GetFreeSpaceWeight(), DistanceBetween(b->GetX(), b->GetY(), *pile));
        // The strict comparison rejects a score of 0 and keeps the earlier building on a tie. As
        // sites score alike, the first queued site wins among them, however far away its source
        // is.
        if (score > bestScore)
        {
            best = id;
            bestSource = source;
            bestScore = score;
        }
    }
    if (best == 0)
        return;
    const int destination = GetDeliveryPile(best, good);
    // The counter that steers ChooseConsumerType rises only after a carrier was really sent, so a
    // failed attempt does not cost the type its turn.
    if (destination != 0 && OrderCarrierTransport(bestSource, destination) && chosen >= 0 && chosen < CONSUMER_TYPES)
        ++m_awDeliveries[size_t(chosen)];
}

void CEcoSector::DistributeGoods()
{
    // Goods are served in order of their position, which matters because each transport takes a
    // carrier off the free list: when carriers run short, the later positions go without.
    for (int position = 1; position < GOODS; ++position)
    {
        int good = 0;
        for (int g = 1; g < GOODS && good == 0; ++g)
            if (m_pTransportPriority->GetPosition(g) == position)
                good = g;
        if (good != 0 && !m_aNeeds[size_t(good)].empty())
            DistributeGood(good);
    }
}

bool CEcoSector::OrderCarrierTransport(int sourcePile, int destinationPile)
{
    if (sourcePile == destinationPile || sourcePile == 0 || destinationPile == 0)
        return false;
    const IEntity* source = Entity(sourcePile);
    if (!source)
        return false;
    // The carrier is looked for near the source, because that is where its walk begins.
    const int carrier = FindNearestFreeSettler(CARRIER, source->GetX(), source->GetY());
    if (carrier == 0)
        return false;
    // The carrier leaves the free list at once; otherwise the next good in the same pass could
    // pick it again.
    RemoveFreeSettler(carrier);
    PostSettlerEvent(carrier, CEntityEvent::Carry(sourcePile, destinationPile));
    if (CPile* pile = PileMgr::GetPile(sourcePile))
        pile->RequestPickup(carrier, 1, LinkKind::PICKUP);
    if (CPile* pile = PileMgr::GetPile(destinationPile))
        pile->RequestDelivery(carrier);
    return true;
}

int CEcoSector::AssignStoragePlace(int pileId)
{
    const IEntity* pile = Entity(pileId);
    if (!pile)
        return 0;
    const int good = pile->GetGoodType();
    int bestPlace = 0, bestBuilding = 0, bestDistance = 0;
    for (const SStorageGood& entry : m_StorageGoods)
    {
        if (entry.m_iGood != good)
            continue;
        // A building that already has a pile for the good offers that one; only without it is a
        // free storage place considered.
        int place = GetPileForGood(entry.m_iBuilding, good);
        if (place == 0)
            place = GetFreeStoragePile(entry.m_iBuilding);
        const IEntity* target = Entity(place);
        if (!target)
            continue;
        const int distance = DistanceBetween(pile->GetX(), pile->GetY(), *target);
        // The first usable place is taken unconditionally, as bestDistance holds no real value
        // before that. Later ones must be strictly nearer.
        if (bestPlace == 0 || distance < bestDistance)
        {
            bestPlace = place;
            bestBuilding = entry.m_iBuilding;
            bestDistance = distance;
        }
    }
    // Only a place that could be taken off the building's free list is turned into a storage pile
    // and reserved for the good. The place is returned in either case.
    if (bestPlace != 0 && RemoveFreeStoragePlace(bestBuilding, bestPlace))
    {
        AddStoragePile(bestBuilding, bestPlace, good);
        ReserveStoragePile(bestBuilding, bestPlace, good);
    }
    return bestPlace;
}

void CEcoSector::BringPileToStorage(int pileId)
{
    const int place = AssignStoragePlace(pileId);
    if (place != 0)
        OrderCarrierTransport(pileId, place);
}

// Returns the carrier's id, or -1 on failure. The range check on the good must come before the
// search, which uses it as an index into the pile table.
int CEcoSector::OrderGoodDelivery(int targetId, int good)
{
    const IEntity* target = Entity(targetId);
    if (!target || good < 0 || good >= GOODS)
        return -1;
    CPile* pile = PileMgr::GetPile(g_cPileMgr.FindNearestPile(m_awPiles[size_t(good)], target->GetX(), target->GetY()));
    if (!pile)
        return -1;
    const int carrier = FindNearestFreeSettler(CARRIER, pile->GetX(), pile->GetY());
    if (carrier == 0)
        return -1;
    RemoveFreeSettler(carrier);
    pile->RequestPickup(carrier, 1, LinkKind::PICKUP);
    // The carrier is entered as a passenger of the target when the order is given, before it has
    // fetched the good.
    Service<IVehicleService>().AddPassenger(targetId, carrier);
    CEcoSector::PostSettlerEvent(carrier, CEntityEvent::LoadVehicle(pile->GetId(), targetId));
    return carrier;
}

// Uses only settlers that already have the type and converts no carrier, unlike RequestWorker.
// Returns 0 when the building is not live or no such settler is free.
int CEcoSector::CallFreeSettler(int buildingId, int settlerType)
{
    const CBuilding* building = GetLiveBuilding(buildingId);
    if (!building)
        return 0;
    const int settler = FindNearestFreeSettler(settlerType, building->GetX(), building->GetY());
    if (settler == 0)
        return 0;
    RemoveFreeSettler(settler);
    if (CSettler* s = SettlerWorld::LookUpSettler(settler))
        s->AttachToBuilding(buildingId);
    CEcoSector::PostSettlerEvent(settler, CEntityEvent::Work(buildingId));
    return settler;
}
