/*
 * Runs the smiths that turn delivered goods into weapons or tools. LogicUpdate waits for
 * StepCycle, checks worker, room and inputs, lets ChooseProduct settle m_byCurrentGood, and sends
 * the worker off with the piles marked busy. OnWorkerArrived ends the job: it frees the piles and
 * starts the next rest. What to make comes from the orders of the building's economy sector, so
 * smiths of one sector work down the same orders. m_vProducts and m_vOutputPiles run in parallel:
 * index k in one belongs to index k in the other.
 */
#include "Units/Building/ProductionBuildingRole.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/IBuildingDialogs.h"
#include "Units/Building/IBuildingSectorOrders.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

uint32_t CProductionBuildingRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
// Set on input and output piles while the worker is on a job, and cleared when he arrives.
constexpr uint32_t PILE_BUSY = 0x10;
constexpr int SHARE_DRAWS = 3;  // the products the share draw tests against their piles
constexpr int SHARE_LAST_OF = 4;  // with this many products the last one takes the rest of the draw

// The tool goods in the order of the tool side bar.
constexpr int TOOL_GOODS[CAddToolSideBarInfo::TOOLS] = {4, 18, 25, 27, 29, 31, 28};

using EGoods = IBuildingSectorOrders::EGoods;

// A pile that is gone holds as much as a full one: nothing goes there.
int GoodsLying(int pileId)
{
    // HasOutputSpace adds these up, so a single missing pile already stops the whole building.
    const CPile* pile = PileMgr::GetPile(pileId);
    return pile ? pile->GetAmount() : CProductionBuildingRole::OUTPUT_LIMIT;
}

int GoodOf(int pileId)
{
    const CPile* pile = PileMgr::GetPile(pileId);
    return pile ? pile->GetGood() : 0;
}

void SetBusy(int pileId, bool on)
{
    // A pile that is gone is passed over, so the lists may hold stale ids.
    if (CPile* pile = PileMgr::GetPile(pileId))
    {
        if (on)
            pile->SetStateFlags(PILE_BUSY);
        else
            pile->ClearStateFlags(PILE_BUSY);
    }
}

SInfoPair PairOf(int pileId)
{
    const CPile* pile = PileMgr::GetPile(pileId);
    // A missing pile shows as a default pair in the dialog.
    return pile ? SInfoPair{uint8_t(pile->GetGood()), uint8_t(pile->GetAmount())} : SInfoPair{};
}
}  // namespace

// The one list of fields for both loading and storing; its order is the saved format.
template <class TSelf, class TVisitor>
void CProductionBuildingRole::Fields(TSelf& self, TVisitor& v)
{
    const auto id = [](auto& element, auto& value) { element.Field(value); };
    v.Version(OWN_VERSION);
    v.Field(self.m_byCurrentGood);
    v.Field(self.m_byLastProductIndex);
    v.Sequence(self.m_vOutputPiles, FIELD.InRange(0, SBuildingInfo::MAX_PILES), id);
    v.Sequence(self.m_vInputPiles, FIELD.InRange(0, SBuildingInfo::MAX_PILES), id);
    v.Sequence(self.m_vProducts, FIELD.InRange(0, SBuildingInfo::MAX_PILES), id);
}

// Reads the base part first, as Store wrote it. The size check at the end matters because
// DrawWeaponByShare uses a product's index on the output piles without a test of its own.
CProductionBuildingRole::CProductionBuildingRole(std::istream& stream) : IWorkerBuildingRole(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
    // Every product has its pile: the products address the output piles.
    reader.CheckRead(m_vProducts.size() == m_vOutputPiles.size());
}

void CProductionBuildingRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

void CProductionBuildingRole::Init(CBuilding& building)
{
    InitBase(building);
    m_byState = WAIT_FOR_WORKER;
    m_vOutputPiles.clear();
    m_vInputPiles.clear();
    m_vProducts.clear();
    const SBuildingInfo& info = *m_pInfo;
    const uint32_t flag = uint32_t(building.GetFlagPos());
    // Counts production piles only: the first lies at spiral entry 0 around the flag and the
    // second at entry 1, even with a delivery pile listed between them.
    int spiral = 0;
    for (int i = 0; i < info.m_byPileNumber; ++i)
    {
        const SPilePlace& place = info.m_aPile[size_t(i)];
        if (place.m_byType == PileKind::PRODUCTION)
        {
            // The count moves on even if the pile cannot be made, so later piles keep their
            // places.
            const SSpiralEntry& at = CSpiralTable::Get()[spiral++];
            const int id = g_cPileMgr.CreatePile(MapPosX(flag) + at.m_cDx, MapPosY(flag) + at.m_cDy, place.m_byGood, 0,
                                                 PileKind::PRODUCTION, 0, 0, 0, 0);
            // Pile and product are added together or not at all, which keeps the two lists equally
            // long.
            if (CPile* pile = PileMgr::GetPile(id))
            {
                pile->RegisterWithEntity(building.GetId());
                m_vOutputPiles.push_back(uint16_t(id));
                m_vProducts.push_back(place.m_byGood);
            }
        }
        else if (place.m_byType == PileKind::DELIVER)
        {
            // Delivery piles lie at their listed offset from the building, not around the flag.
            const int id = g_cPileMgr.CreatePile(building.GetX() + place.m_cX, building.GetY() + place.m_cY,
                                                 place.m_byGood, 0, PileKind::DELIVER, 0, 0, 0, 0);
            if (CPile* pile = PileMgr::GetPile(id))
            {
                pile->RegisterWithEntity(building.GetId());
                m_vInputPiles.push_back(uint16_t(id));
            }
        }
    }
    // Good 0 stands for nothing made yet; DrawWeaponByShare relies on it.
    m_byCurrentGood = 0;
    m_byLastProductIndex = 0;
    building.ScheduleUpdate(FIRST_UPDATE_TICKS);
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
}

void CProductionBuildingRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    if (!StepCycle(building))
        return;
    // The order of the tests matters: ChooseProduct may lower a sector order, so it comes after
    // the tests that change nothing, and the worker is sent only once a product is settled.
    if (m_bWorkerPresent && building.HasStateFlags(BuildingFlag::WORK) && HasOutputSpace() && HasAllInputs() &&
        ChooseProduct(building) && SendWorkerOnJob(building, 0))
    {
        // No update is scheduled on this path; the next rest begins when the worker arrives.
        SetPilesBusy(building, true);
        return;
    }
    building.ScheduleUpdate(WAIT_TICKS);
}

// The limit holds for the output piles together: 3 and 4 goods leave room, 5 and 3 do not.
bool CProductionBuildingRole::HasOutputSpace() const
{
    int lying = 0;
    for (const uint16_t pile : m_vOutputPiles)
        lying += GoodsLying(pile);
    return lying < OUTPUT_LIMIT;
}

bool CProductionBuildingRole::HasAllInputs() const
{
    // One good in each input pile is enough, and a missing pile counts as empty. A building
    // without input piles passes.
    return std::all_of(m_vInputPiles.begin(), m_vInputPiles.end(), [](uint16_t id) {
        const CPile* pile = PileMgr::GetPile(id);
        return pile && pile->GetAmount() > 0;
    });
}

// Settles m_byCurrentGood, or returns false when there is nothing to make. Building types other
// than the two smiths make nothing here.
bool CProductionBuildingRole::ChooseProduct(const CBuilding& building)
{
    const int sector = building.GetEcoSectorId();
    switch (building.GetBuildingType())
    {
    case BuildingType::WEAPONSMITH:
        // Orders go before shares: the share draw is reached only when no weapon of this smith is
        // on order.
        if (ChooseOrderedProduct(sector, true))
            return true;
        return Service<IBuildingSectorOrders>().IsShareMode(sector) && DrawWeaponByShare(sector);
    case BuildingType::TOOLSMITH:
        return ChooseOrderedProduct(sector, false);
    default:
        return false;
    }
}

// Takes the next ordered product in turn, so that one large order does not hold up the others. A
// choice counts as one piece and is taken off the order at once.
bool CProductionBuildingRole::ChooseOrderedProduct(int sector, bool weapons)
{
    IBuildingSectorOrders& orders = Service<IBuildingSectorOrders>();
    const EGoods goods = weapons ? EGoods::WEAPONS : EGoods::TOOLS;
    const size_t n = m_vProducts.size();
    // Starts behind the last product made and ends with that product itself: with four products
    // and last index 2 the order is 3, 0, 1, 2. Without products the loop does not run, so there
    // is no division by zero.
    for (size_t k = 1; k <= n; ++k)
    {
        const size_t index = (m_byLastProductIndex + k) % n;
        const int good = m_vProducts[index];
        const int order = orders.GetOrder(sector, goods, good);
        if (order == 0)
            continue;
        m_byCurrentGood = uint8_t(good);
        // An endless order is not counted down and comes round again each turn.
        if (order != IBuildingSectorOrders::ENDLESS)
            orders.LowerOrder(sector, goods, good);
        // Only ordered products move the turn on; the share draw leaves the index as it was.
        m_byLastProductIndex = uint8_t(index);
        return true;
    }
    return false;
}

// Picks a weapon at random, weighted by the sector's shares in percent.
bool CProductionBuildingRole::DrawWeaponByShare(int sector)
{
    IBuildingSectorOrders& orders = Service<IBuildingSectorOrders>();
    const int n = int(m_vProducts.size());
    int r = int(GameRandomDraw() % 100);
    for (int k = 0; k < std::min(n, SHARE_DRAWS); ++k)
    {
        // The draw falls into the first share that takes it below zero. With shares 30, 50 and 20
        // a draw of 60 leaves 30, then -20: the second product is made.
        r -= orders.GetWeaponShare(sector, m_vProducts[size_t(k)]);
        if (r < 0 && GoodsLying(m_vOutputPiles[size_t(k)]) < OUTPUT_LIMIT)
        {
            m_byCurrentGood = m_vProducts[size_t(k)];
            return true;
        }
    }
    // Exactly four products are needed here. With shares of 20 for the first three, a draw of 75
    // still stands at 15 and goes to the fourth, whose own share is not asked for.
    if (n == SHARE_LAST_OF)
    {
        m_byCurrentGood = m_vProducts[SHARE_LAST_OF - 1];
        return true;
    }
    // The draw chose nothing: the product of before is made again, and a
    // smith that never made one has nothing to make.
    return m_byCurrentGood != 0;
}

// Returns the id of the first input pile with the good, or 0 when there is none.
int CProductionBuildingRole::GetInputPileForGood(int good)
{
    for (const uint16_t pile : m_vInputPiles)
        if (GoodOf(pile) == good)
            return pile;
    return 0;
}

int CProductionBuildingRole::GetPileForGood(int good)
{
    // An input pile wins if the same good lies on both sides.
    if (const int input = GetInputPileForGood(good))
        return input;
    for (const uint16_t pile : m_vOutputPiles)
        if (GoodOf(pile) == good)
            return pile;
    return 0;
}

// Covers both lists, so each call with true needs a later one with false; LogicUpdate and
// OnWorkerArrived are that pair.
void CProductionBuildingRole::SetPilesBusy(CBuilding&, bool on)
{
    for (const uint16_t pile : m_vOutputPiles)
        SetBusy(pile, on);
    for (const uint16_t pile : m_vInputPiles)
        SetBusy(pile, on);
}

bool CProductionBuildingRole::OnWorkerArrived(CBuilding& building, int settlerId)
{
    // The worker is taken in before he is parked; the piles are freed last, when the next rest has
    // begun.
    TakeWorkerIn(building, settlerId);
    ParkWorker(building, settlerId);
    StartDelay(building);
    SetPilesBusy(building, false);
    return true;
}

void CProductionBuildingRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    CResourceUpgradeInfo& record = g_cInfoRecords.m_ResourceUpgradeInfo;
    record.Clear();
    record.m_iKind = CResourceUpgradeInfo::KIND;
    // The 0 stands where the mine passes its productivity; this role keeps no history.
    FillDialogHeader(building, record, 0);
    // Piles beyond the record's places are left out of the dialog.
    for (size_t i = 0; i < m_vInputPiles.size() && i < size_t(CResourceUpgradeInfo::INPUTS); ++i)
        record.m_aInputs[i] = PairOf(m_vInputPiles[i]);
    for (size_t i = 0; i < m_vOutputPiles.size() && i < size_t(CResourceUpgradeInfo::OUTPUTS); ++i)
        record.m_aOutputs[i] = PairOf(m_vOutputPiles[i]);
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}

bool CProductionBuildingRole::FillSideBarInfo(CBuilding& building, CInfoExchange& record, bool refresh)
{
    // The type of the record decides which side bar is meant; any other record is refused with
    // false. The bars are told whether to open, the reverse of refresh.
    if (auto* tools = dynamic_cast<CAddToolSideBarInfo*>(&record))
        FillToolSideBarInfo(building, *tools, !refresh);
    else if (auto* weapons = dynamic_cast<CWeaponSideBarInfo*>(&record))
        FillWeaponSideBarInfo(building, *weapons, !refresh);
    else
        return false;
    return true;
}

void CProductionBuildingRole::FillToolSideBarInfo(const CBuilding& building, CAddToolSideBarInfo& record,
                                                  bool open) const
{
    // Tools that this building does not make keep the cleared value.
    record.Clear();
    record.m_iKind = CAddToolSideBarInfo::KIND;
    const int sector = building.GetEcoSectorId();
    for (const uint8_t good : m_vProducts)
    {
        const int* tool = std::find(std::begin(TOOL_GOODS), std::end(TOOL_GOODS), good);
        // The place in the bar comes from TOOL_GOODS, not from the product order: good 25 fills
        // place 2. A good missing from the table is skipped.
        if (tool != std::end(TOOL_GOODS))
            record.m_abyOrders[tool - std::begin(TOOL_GOODS)] =
                uint8_t(Service<IBuildingSectorOrders>().GetOrder(sector, EGoods::TOOLS, good));
    }
    Service<IBuildingDialogs>().ShowAddToolSideBar(record, open);
}

void CProductionBuildingRole::FillWeaponSideBarInfo(const CBuilding& building, CWeaponSideBarInfo& record,
                                                    bool open) const
{
    IBuildingSectorOrders& orders = Service<IBuildingSectorOrders>();
    const int sector = building.GetEcoSectorId();
    record.Clear();
    record.m_iKind = CWeaponSideBarInfo::KIND;
    record.m_bySharesMode = orders.IsShareMode(sector) ? 1 : 0;
    // Entries follow the product order, unlike the tool bar, and carry both order and share
    // whichever mode the sector is in.
    for (size_t i = 0; i < m_vProducts.size() && i < size_t(CWeaponSideBarInfo::ENTRIES); ++i)
    {
        const int good = m_vProducts[i];
        record.m_aEntries[i] = {uint8_t(good), orders.GetOrder(sector, EGoods::WEAPONS, good),
                                uint8_t(orders.GetWeaponShare(sector, good))};
    }
    Service<IBuildingDialogs>().ShowWeaponSideBar(record, open);
}

void CProductionBuildingRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    // The animation slots are updated on each draw query, before the record is filled.
    UpdateAnimationSlots(building);
    record.m_byVariant = 1;
    record.m_byPlayer = uint8_t(building.GetPlayer());
    GetFlagDrawInfo(building, record);
}
