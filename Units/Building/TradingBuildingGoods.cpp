// The goods a trading building holds: what lies in its piles by trade state,
// what is announced, pending and handed over, the room left for a good, and
// the goods that arrive and are stored.

#include "Units/Building/TradingBuildingRole.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/IBuildingDialogs.h"
#include "Units/Building/TradeRouteLines.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/InfoRecords/PortGoodsOutBarInfo.h"
#include "WorldCore/InfoRecords/PortGoodsTradeBarInfo.h"
#include "WorldCore/InfoRecords/PortInfo.h"
#include "WorldCore/PlayerTables.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Pile/TradePileRole.h"

// Adds up value(pile, role) over the piles of this building that are in the given trade state and
// hold exactly this good. An id without a pile, or a pile without a trade role, adds nothing, and
// an invalid good gives 0. The good is compared without race translation, so callers pass the id
// the pile itself carries.
template <class TValue>
int CTradingBuildingRole::SumOver(int good, int state, TValue value) const
{
    if (!IsGood(good))
        return 0;
    int sum = 0;
    for (uint16_t id : m_vPiles)
    {
        const CPile* pile = PileMgr::GetPile(id);
        const CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (role && role->GetState() == state && pile->GetGood() == good)
            sum += value(*pile, *role);
    }
    return sum;
}

int CTradingBuildingRole::GetLyingAmount(int good, int state) const
{
    return SumOver(good, state, [](const CPile& pile, const CTradePileRole&) { return pile.GetAmount(); });
}

// Goods lying in STORED, GIVING or INCOMING piles are left out: with 5 in COLLECTING, 3 in
// COLLECTING_SECOND and 4 in STORED the result is 8.
int CTradingBuildingRole::GetGoodAmount(int good) const
{
    const auto lying = [](const CPile& p, const CTradePileRole&) { return p.GetAmount(); };
    return SumOver(good, CTradePileRole::COLLECTING, lying) + SumOver(good, CTradePileRole::COLLECTING_SECOND, lying);
}

// The OFFERED flag decides first: once it is cleared the result is 0, even while a pile still
// stands in COLLECTING_SECOND with goods on it.
int CTradingBuildingRole::GetForeignReadyAmount(int good) const
{
    if ((GetTradeFlags(good) & OFFERED) == 0)
        return 0;
    return SumOver(good, CTradePileRole::COLLECTING_SECOND, [](const CPile& p, const CTradePileRole&) { return p.GetAmount(); });
}

int CTradingBuildingRole::GetForeignHandedAmount(int good) const
{
    if ((GetTradeFlags(good) & OFFERED) == 0)
        return 0;
    return SumOver(good, CTradePileRole::GIVING, [](const CPile& p, const CTradePileRole&) { return p.GetAmount(); });
}

// Gives 0 as soon as both collect counters of the good are 0, whatever the piles still have
// announced.
int CTradingBuildingRole::GetAnnouncedAmount(int good, bool international) const
{
    if (!IsGood(good) || (m_acCollect[size_t(good)] == 0 && m_acForeignCollect[size_t(good)] == 0))
        return 0;
    return SumOver(good, international ? CTradePileRole::COLLECTING_SECOND : CTradePileRole::COLLECTING,
                   [](const CPile& p, const CTradePileRole&) { return p.GetAnnounced(); });
}

int CTradingBuildingRole::GetPendingAmount(int good, bool international) const
{
    return SumOver(good, international ? CTradePileRole::COLLECTING_SECOND : CTradePileRole::COLLECTING,
                   [](const CPile&, const CTradePileRole& r) { return r.GetPendingAmount(); });
}

// A collecting pile with good 0 has no good assigned yet and does not count.
int CTradingBuildingRole::CountCollectingPiles() const
{
    int count = 0;
    for (uint16_t id : m_vPiles)
        if (const CPile* pile = PileMgr::GetPile(id))
            if (IsCollectingState(CTradePileRole::StateOf(*pile)) && pile->GetGood() != 0)
                ++count;
    return count;
}

int CTradingBuildingRole::CountCollectingPilesOf(int good) const
{
    int count = 0;
    for (uint16_t id : m_vPiles)
        if (const CPile* pile = PileMgr::GetPile(id))
            if (IsCollectingState(CTradePileRole::StateOf(*pile)) && pile->GetGood() == good)
                ++count;
    return count;
}

int CTradingBuildingRole::GetFreePileCount() const
{
    int count = 0;
    for (uint16_t id : m_vPiles)
        if (const CPile* pile = PileMgr::GetPile(id))
            if (CTradePileRole::StateOf(*pile) == CTradePileRole::FREE)
                ++count;
    return count;
}

// Returns how many goods were not stored, so the caller still has to deal with the rest. At most
// one pile is filled per call: if 10 arrive and the first matching pile has room for 3 and takes
// them, the result is 7, even when another pile could take more. An invalid good or a count of 0
// or less comes back unchanged.
int CTradingBuildingRole::StoreArrivedGoods(int good, int count, bool international)
{
    if (!IsGood(good) || count <= 0)
        return count;
    // Piles are compared with the translated good from here on, so this has to come before both
    // searches.
    good = TranslateGoodForRace(good, People());
    if (!international)
        for (uint16_t id : m_vPiles)
        {
            CPile* pile = PileMgr::GetPile(id);
            // A FREE pile is passed over even if it still carries this good; the second search
            // takes it and gives it the state STORED, which this branch would not do.
            if (!pile || !CTradePileRole::Of(*pile) || pile->GetGood() != good || CTradePileRole::StateOf(*pile) == CTradePileRole::FREE)
                continue;
            const int n = std::min(count, RoomOf(*pile));
            if (n <= 0)
                continue;
            const int added = pile->AddGoods(n);
            pile->ScheduleUpdate(1);
            return count - added;
        }
    // Second search: an empty pile is taken over for the good. Own goods need a FREE one. Partner
    // goods may take a FREE one only while there is no partner, because with a partner the
    // INCOMING piles are the ones set aside for them.
    for (uint16_t id : m_vPiles)
    {
        CPile* pile = PileMgr::GetPile(id);
        CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (!role || pile->GetAmount() != 0)
            continue;
        const int state = role->GetState();
        // Partner goods go to a pile kept for them, or to a collecting one
        // that waits for nothing.
        const bool eligible =
            international ? state == CTradePileRole::INCOMING ||
                                (state == CTradePileRole::COLLECTING && role->GetPendingAmount() == 0 &&
                                 pile->GetAnnounced() == 0) ||
                                (state == CTradePileRole::FREE && m_wPartner == 0)
                          : state == CTradePileRole::FREE;
        // SetGood runs only when the pile is eligible and carries another good; if it refuses, the
        // search goes on with the next pile.
        if (!eligible || (pile->GetGood() != good && !role->SetGood(*pile, good)))
            continue;
        role->SetState(*pile, CTradePileRole::STORED);
        const int added = pile->AddGoods(std::min(count, int(PILE_ROOM)));
        pile->ScheduleUpdate(1);
        return count - added;
    }
    return count;
}

// FREE and INCOMING piles count with their full PILE_ROOM for whichever good is asked, so the same
// pile is counted again when another good is asked about. The sums for two goods must not be added
// together.
int CTradingBuildingRole::GetFreeSpaceForGood(int good) const
{
    if (!IsGood(good))
        return 0;
    const int people = People();
    int space = 0;
    for (uint16_t id : m_vPiles)
    {
        const CPile* pile = PileMgr::GetPile(id);
        if (!pile)
            continue;
        const int state = CTradePileRole::StateOf(*pile);
        if (state == CTradePileRole::FREE || state == CTradePileRole::INCOMING)
            space += PILE_ROOM;
        else if (TranslateGoodForRace(pile->GetGood(), people) == good)
            space += std::max(0, RoomOf(*pile));
    }
    return space;
}

// Gives what a pile was still waiting for back to the good's collect counter, then clears it on
// the pile. A counter of 3 and a pending amount of 4 make 7. Ids that are not in this building's
// list are ignored.
void CTradingBuildingRole::ReturnPending(int pileId, int good)
{
    CPile* pile = std::find(m_vPiles.begin(), m_vPiles.end(), uint16_t(pileId)) != m_vPiles.end()
                      ? PileMgr::GetPile(pileId)
                      : nullptr;
    CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
    if (!role || !IsGood(good))
        return;
    const auto g = size_t(good);
    // The sum stops one below UNLIMITED, because reaching that value would turn a counted order
    // into one without limit.
    if (m_acCollect[g] != UNLIMITED)
        m_acCollect[g] = int8_t(std::min(m_acCollect[g] + role->GetPendingAmount(), UNLIMITED - 1));
    role->SetPendingAmount(0);
}

// The pending amount was booked for the old good, so that good gets it back and the new one is not
// needed.
void CTradingBuildingRole::OnPileGoodChanged(int pileId, int oldGood, int)
{
    ReturnPending(pileId, oldGood);
}
