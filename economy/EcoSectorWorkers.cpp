// The sector's workers: settlers sent to buildings, carriers converted for
// the player's orders of specialists, builders and diggers, and the
// minimum workers of a new game.

#include <algorithm>
#include <iterator>

#include "BaseLib/GoodTypes.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/AnimatedEntity.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/IGameScriptService.h"
#include "WorldCore/ScriptEvent.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "Pathing/Tiling.h"
#include "WorldCore/WorldManager.h"
#include "economy/EcoSector.h"
#include "WorldCore/LinkKinds.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/PlayerTables.h"
#include "Units/Building/Building.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"

namespace
{
constexpr int BUILDER = 3;
constexpr int DIGGER = 2;
constexpr int THIEF = 48;
constexpr int MINIMUM_WORKERS = 5;
constexpr int TEXT_NO_CARRIER = 1796;
// The position in this list is also the index into m_acSpecialistOrders, so reordering it would
// hand the stored orders to other types.
constexpr int SPECIALISTS[] = {48, 49, 47, 46, 50};

IAnimatedEntity* Animated(int id)
{
    IEntity* entity = g_pMapObjectMgr && id > 0 ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    return entity ? entity->AsAnimatedEntity() : nullptr;
}

// The tool the settler type needs for the people, 0 for none.
int GetToolOfType(int people, int settlerType)
{
    constexpr int PEOPLES = 4;
    // Rejects values that would index outside the type table. The resulting 0 is read by the
    // callers as "no tool needed".
    if (people < 0 || people >= PEOPLES || settlerType < 0 || settlerType > SettlerType::LAST)
        return 0;
    return GetSettlerTypeInfo(people, settlerType).m_byTool;
}

void AttachToBuilding(int settlerId, int buildingId)
{
    if (CSettler* settler = SettlerWorld::LookUpSettler(settlerId))
        settler->AttachToBuilding(buildingId);
}

void ChangeSettlerType(int settlerId, int settlerType)
{
    if (CSettler* settler = SettlerWorld::LookUpSettler(settlerId))
        settler->ChangeType(settlerType, true, false);
}

int SectorOfEntity(const IEntity& entity)
{
    const int cell = g_WorldManager.GetCellIndex(entity.GetX(), entity.GetY());
    return cell >= 0 && cell < g_WorldManager.GetCellCount() ? g_Tiling.GetEcoSector(cell) : 0;
}
}  // namespace

// Signed: more conversions than carriers must not wrap into a large count.
bool CEcoSector::IsReserveReached() const
{
    // With 20 carriers and 3 conversions, a reserve of 17 is reached (17 >= 17), while a reserve
    // of 16 still lets one carrier go. With 2 carriers and 3 conversions the right side is -1, so
    // even a reserve of 0 counts as reached.
    return int(m_wCarrierReserve) >= int(GetSettlerAmount(CARRIER)) - int(m_wConversions);
}

int CEcoSector::FindToolPile(int tool, int x, int y) const
{
    return tool >= 0 && tool < GOODS ? g_cPileMgr.FindNearestPile(m_awPiles[size_t(tool)], x, y) : 0;
}

void CEcoSector::PostMissingToolMessage(int toolGood, int settlerType, int x, int y, int player)
{
    if (player != LocalPlayer)
        return;
    int text = 0;
    // Builders get no text for good 18 and diggers none for good 31; a good not listed here stays
    // silent too.
    switch (toolGood)
    {
    case 4: text = 1790; break;
    case 18: text = settlerType == BUILDER ? 0 : 1791; break;
    case 25: text = 1792; break;
    case 27: text = 1793; break;
    case 28: text = 1794; break;
    case 29: text = 1795; break;
    case 31: text = settlerType == DIGGER ? 0 : 1797; break;
    default: break;
    }
    if (text != 0)
        Service<IGameMessages>().ShowWarningMessageAt(text, player, x, y);
}

// Tries the cheapest way first: a free settler of the type, then a carrier converted on the spot,
// then a carrier sent by way of a tool pile. Returns the id of the settler on its way, or 0 when
// nobody could be sent.
int CEcoSector::RequestWorker(int buildingId, int settlerType)
{
    if (GetSettlerCategory(settlerType) != SettlerCategory::WORKER)
        return 0;
    const CBuilding* building = GetLiveBuilding(buildingId);
    if (!building)
        return 0;
    const int x = building->GetX();
    const int y = building->GetY();
    const int player = building->GetPlayer();
    const bool local = player == LocalPlayer;
    const int free = FindNearestFreeSettler(settlerType, x, y);
    // This comes before the reserve check because a settler who already has the type costs no
    // carrier.
    if (free != 0)
    {
        RemoveFreeSettler(free);
        AttachToBuilding(free, buildingId);
        CEcoSector::PostSettlerEvent(free, CEntityEvent::Work(buildingId));
        return free;
    }
    if (IsReserveReached())
    {
        if (settlerType != BUILDER && settlerType != DIGGER && local)
            Service<IGameMessages>().ShowWarningMessageAt(TEXT_NO_CARRIER, player, x, y);
        return 0;
    }
    const int tool = GetToolOfType(GetPlayerPeople(m_byPlayer), settlerType);
    if (tool == 0)
    {
        const int carrier = FindNearestFreeSettler(CARRIER, x, y);
        if (carrier == 0)
        {
            if (local)
                Service<IGameMessages>().ShowWarningMessageAt(TEXT_NO_CARRIER, player, x, y);
            return 0;
        }
        StartSettlerConversion(carrier, settlerType);
        AttachToBuilding(carrier, buildingId);
        CEcoSector::PostSettlerEvent(carrier, CEntityEvent::BecomeAt(settlerType, buildingId));
        return carrier;
    }
    // The tool is sought near the building, but the carrier near the tool, since the carrier has
    // to go to the pile first.
    const int pile = FindToolPile(tool, x, y);
    const IAnimatedEntity* pileEntity = Animated(pile);
    if (!pileEntity)
    {
        PostMissingToolMessage(tool, settlerType, x, y, m_byPlayer);
        return 0;
    }
    const int carrier = FindNearestFreeSettler(CARRIER, pileEntity->GetX(), pileEntity->GetY());
    if (carrier == 0)
        return 0;
    StartSettlerConversion(carrier, settlerType);
    PileMgr::GetPile(pile)->RequestPickup(carrier, 1, LinkKind::PICKUP);
    AttachToBuilding(carrier, buildingId);
    CEcoSector::PostSettlerEvent(carrier, CEntityEvent::FetchToolAndBecomeAt(settlerType, pile, buildingId));
    return carrier;
}

// The next id is taken before the type change unlinks the settler from
// the list being walked.
void CEcoSector::TurnBackSpecialists(int settlerType, int8_t& order)
{
    int id = g_pSettlerMgr ? g_pSettlerMgr->GetFirstFreeSettler(m_byPlayer, settlerType) : 0;
    // The order is negative and counts up to 0, one step for each settler turned back. The step
    // limit ends the walk even if the links form a ring.
    for (int steps = 0; id != 0 && order < 0 && steps < 65536; ++steps)
    {
        IAnimatedEntity* settler = Animated(id);
        // The walk stops here instead of skipping the entry: an entity of another type or player
        // means the link no longer leads through the expected list.
        if (!settler || settler->GetType() != settlerType || settler->GetPlayer() != m_byPlayer)
            break;
        const int next = settler->m_awAnimWords[1];
        // The list is kept per player and type, so it can hold settlers of other sectors; those
        // and the ones off the map are passed over.
        if (!settler->HasStateFlags(EntityFlag::OFF_MAP) && SectorOfEntity(*settler) == m_wId)
        {
            ChangeSettlerType(id, CARRIER);
            ++order;
        }
        id = next;
    }
    // Whatever could not be turned back is dropped. An order of -3 with two matching settlers ends
    // the walk at -1 and is cleared here.
    order = 0;
}

// Takes the first free carrier, as there is no building to be near. False means that no carrier or
// no tool pile was found, and nothing has been changed by then.
bool CEcoSector::ConvertCarrierFor(int settlerType, int event, bool select, bool selectionWasEmpty)
{
    const int carrier = GetFirstFreeSettler(CARRIER);
    const IAnimatedEntity* entity = Animated(carrier);
    if (!entity)
        return false;
    const int tool = GetToolOfType(GetPlayerPeople(m_byPlayer), settlerType);
    int pile = 0;
    if (tool != 0)
    {
        pile = FindToolPile(tool, entity->GetX(), entity->GetY());
        if (pile == 0)
            return false;
        PileMgr::GetPile(pile)->RequestPickup(carrier, 1, LinkKind::PICKUP);
    }
    IGameSelection& selection = Service<IGameSelection>();
    // The carrier joins the selection if that was empty before the batch or is already converting
    // into the same type, so a player's unrelated selection is left alone.
    if (select && (selectionWasEmpty || selection.IsSelectionConvertingInto(settlerType)))
        selection.AddToSelection(carrier);
    StartSettlerConversion(carrier, settlerType);
    if (event == SettlerEvent::BECOME)
        CEcoSector::PostSettlerEvent(carrier, CEntityEvent::Become(settlerType));
    else
        CEcoSector::PostSettlerEvent(carrier, CEntityEvent::FetchToolAndBecome(settlerType, pile));
    IGameScriptService& scripts = Service<IGameScriptService>();
    if (scripts.GetSubscriberCount(SCRIPT_EVENT_SETTLER_CHANGE_TYPE) > 0)
        scripts.RaiseEvent(SCRIPT_EVENT_SETTLER_CHANGE_TYPE, settlerType);
    return true;
}

void CEcoSector::ProduceSpecialists()
{
    const bool local = m_byPlayer == LocalPlayer;
    for (size_t slot = 0; slot < std::size(SPECIALISTS); ++slot)
    {
        const int type = SPECIALISTS[slot];
        int8_t& order = m_acSpecialistOrders[slot];
        if (order < 0)
            TurnBackSpecialists(type, order);
        // Sampled once before the loop, because the first carrier added makes the selection
        // non-empty for the ones after it.
        const bool selectionWasEmpty = local && Service<IGameSelection>().IsSelectionEmpty();
        // Counts on a copy, since ChangeSpecialistOrder alters the stored order inside the loop.
        for (int n = order; n > 0; --n)
        {
            // The reserve applies to all types, so reaching it ends the whole pass. A failed
            // conversion below ends only this type, as the next one may need a different tool.
            // What is left of the order stays for a later call.
            if (IsReserveReached())
                return;
            if (!ConvertCarrierFor(type, type == THIEF ? SettlerEvent::BECOME : SettlerEvent::FETCH_TOOL_AND_BECOME, local,
                                   selectionWasEmpty))
                break;
            ChangeSpecialistOrder(type, -1);
        }
    }
}

// Handles at most one settler of each type per call, so larger orders are worked off over several
// calls.
void CEcoSector::ProduceWorkers()
{
    for (const int type : {BUILDER, DIGGER})
    {
        const int order = GetWorkerOrder(type);
        if (order < 0)
        {
            const int worker = GetFirstFreeSettler(type);
            // With no free worker the negative order stays as it is and is tried again on the next
            // call, whereas TurnBackSpecialists clears its remainder.
            if (worker != 0)
            {
                RemoveFreeSettler(worker);
                ChangeSettlerType(worker, CARRIER);
                ChangeWorkerOrder(type, +1);
            }
            continue;
        }
        if (order == 0)
            continue;
        // Leaves the whole method, so when builders meet the reserve, the diggers' order waits as
        // well.
        if (IsReserveReached())
            return;
        if (ConvertCarrierFor(type, SettlerEvent::FETCH_TOOL_AND_BECOME, false, false))
            ChangeWorkerOrder(type, -1);
    }
}

// Only places orders, which ProduceWorkers then works off. Orders already standing are not looked
// at, so a repeated call adds to them.
void CEcoSector::OrderMinimumWorkers()
{
    if (GetSettlerAmount(CARRIER) <= int(m_wCarrierReserve) + int(m_wConversions))
        return;
    const auto wanted = [this](int type, int tool) {
        const int missing = MINIMUM_WORKERS - GetSettlerAmount(type);
        // Orders no more workers than there are tools. With 2 builders and 2 hammers, 3 are
        // missing but 2 are ordered; with 8 builders the difference of -3 becomes 0.
        return std::min(std::max(missing, 0), GetGoodAmount(tool, 0));
    };
    const int builders = wanted(BUILDER, GOOD_HAMMER);
    const int diggers = wanted(DIGGER, GOOD_SHOVEL);
    if (builders > 0)
        ChangeWorkerOrder(BUILDER, builders);
    if (diggers > 0)
        ChangeWorkerOrder(DIGGER, diggers);
}
