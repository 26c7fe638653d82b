/*
 * Turns carriers into soldiers when the sector has orders for them and the barracks' piles hold
 * the goods. LogicUpdate asks ChooseRecruit for the best order that can be paid and passes it to
 * Recruit, which reserves the goods and starts the carrier's conversion. A recruit is named by an
 * entry that runs level by level, while the sector's orders use slots that run kind by kind, so
 * GetSoldierOrderSlot has to translate between them. m_byKindRotation remembers the last kind
 * recruited so that kinds of equal level take turns. The remaining methods copy piles and orders
 * into records for the dialogs.
 */
#include "Units/Building/BarrackRole.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/GoodTypes.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/IBuildingDialogs.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/InfoRecords/AddSoldierSideBarInfo.h"
#include "WorldCore/InfoRecords/BarracksInfo.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

uint32_t CBarrackRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
// The links under which a carrier's pickups are requested. Links 3 and 4 are cleared when a
// recruit needs no gold or no second good.
constexpr int LINK_WEAPON = 2;
constexpr int LINK_GOLD = 3;
constexpr int LINK_SECOND = 4;

// The third soldier kind of each people (Romans, Vikings, Mayas), its
// first level's type and its weapon.
constexpr int THIRD_TYPE[3] = {SETTLER_MEDIC_01, SETTLER_AXEWARRIOR_01, SETTLER_BLOWGUNWARRIOR_01};
// Indexed by people like THIRD_TYPE. The Roman medic takes a sword and so draws on the same pile
// as the swordsman.
constexpr int THIRD_WEAPON[3] = {GOOD_SWORD, GOOD_BATTLEAXE, GOOD_BLOWGUN};
}  // namespace

// Entries 0 to 8 hold three kinds for each level: entry 7 gives level 7 / 3 = 2 and kind 7 % 3 =
// 1, a swordsman two types above SETTLER_SWORDSMAN_01 who costs a sword and two gold bars. This
// relies on the levels of a kind having consecutive type numbers. Entry 9 is the squad leader, and
// anything out of range gives an empty record.
CBarrackRole::SRecruit CBarrackRole::GetRecruit(int people, int entry)
{
    if (people < 0 || people > 2 || entry < 0 || entry >= ENTRIES)
        return {};
    if (entry == 9)
        return {SETTLER_SQUADLEADER, GOOD_SWORD, GOOD_ARMOR, 3};
    const int level = entry / 3;
    switch (entry % 3)
    {
    case 0: return {SETTLER_BOWMAN_01 + level, GOOD_BOW, 0, level};
    case 1: return {SETTLER_SWORDSMAN_01 + level, GOOD_SWORD, 0, level};
    default: return {THIRD_TYPE[people] + level, THIRD_WEAPON[people], 0, level};
    }
}

// Levels count from 1 here: slot 5 gives 5 % 3 + 1 = 3. Slot 9 ranks above them all with 4, and a
// type without a slot gives 0.
int CBarrackRole::GetLevel(int settlerType)
{
    const int slot = GetSoldierOrderSlot(settlerType);
    return slot < 0 ? 0 : slot == 9 ? 4 : slot % 3 + 1;
}

int CBarrackRole::GetKind(int settlerType)
{
    switch (GetSettlerCategory(settlerType))
    {
    case 2: return 0;
    case 3: return 1;
    case 4: return 2;
    default: return NO_KIND;
    }
}

// Loading and storing share this one list, so the order of the fields cannot differ between them.
// A change to it changes the saved format.
template <class TSelf, class TVisitor>
void CBarrackRole::Fields(TSelf& self, TVisitor& v)
{
    v.Version(OWN_VERSION);
    v.Field(self.m_byKindRotation, FIELD.InRange(0, LAST_KIND));
    v.Sequence(self.m_vPiles, FIELD.InRange(0, SBuildingInfo::MAX_PILES),
               [](auto& visitor, auto& id) { visitor.Field(id); });
}

CBarrackRole::CBarrackRole(std::istream& stream) : IBuildingRole(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CBarrackRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

int CBarrackRole::GetRoleKind() const { return HouseKind::BARRACK; }

void CBarrackRole::Init(CBuilding& building)
{
    InitBase(building);
    m_byKindRotation = LAST_KIND;
    m_vPiles.clear();
    for (int i = 0; i < m_pInfo->m_byPileNumber; ++i)
    {
        const SPilePlace& p = m_pInfo->m_aPile[size_t(i)];
        const int id = g_cPileMgr.CreatePile(building.GetX() + p.m_cX, building.GetY() + p.m_cY, p.m_byGood, 0, p.m_byType,
                                             p.m_byAppearance, 0, p.m_iPixelX, p.m_iPixelY);
        // Later code must cope with a good that has no pile; GetPileForGood then answers 0 and
        // FreeGoods counts nothing.
        CPile* pile = PileMgr::GetPile(id);
        // A pile that cannot be made leaves its good without a pile.
        if (pile == nullptr)
            continue;
        pile->RegisterWithEntity(building.GetId());
        m_vPiles.push_back(uint16_t(id));
    }
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
    // A building that is already working when the role is set up has its inhabitants told to start
    // here.
    if (building.HasStateFlags(BuildingFlag::WORK))
        building.PostEventToInhabitants(CEntityEvent::Start(building.GetId()));
    building.ScheduleUpdate(FIRST_UPDATE_TICKS);
}

// Fewer piles than the building type lists are accepted, because Init leaves out those it cannot
// make. More piles, an invalid id or the same id twice reject the map.
void CBarrackRole::CheckLoaded(const CBuilding& building) const
{
    if (m_vPiles.size() > building.GetInfo().m_byPileNumber)
        throw CKZInvalidMapException();
    for (const uint16_t id : m_vPiles)
        if (!IsValidEntityId(id) || std::count(m_vPiles.begin(), m_vPiles.end(), id) != 1)
            throw CKZInvalidMapException();
}

// Gives the first pile that holds the good, or 0 when there is none. Ids whose pile no longer
// exists are passed over.
int CBarrackRole::GetPileForGood(int good)
{
    for (const uint16_t id : m_vPiles)
        if (const CPile* pile = PileMgr::GetPile(id); pile != nullptr && pile->GetGood() == good)
            return id;
    return 0;
}

int CBarrackRole::FreeGoods(int good)
{
    const CPile* pile = PileMgr::GetPile(GetPileForGood(good));
    // Goods promised to earlier recruits still lie on the pile: 5 bars with 3 reserved leave 2
    // free.
    return pile ? std::max(0, pile->GetAmount() - pile->GetReserved()) : 0;
}

// Gives the entry to recruit, or -1 when no order can be met. The highest level that can be paid
// wins, so with one gold bar an order costing two is passed over for a cheaper one.
int CBarrackRole::ChooseRecruit(const CBuilding& building, int sector, bool& wanted) const
{
    // The pile lookups are not const although they change nothing in the role.
    auto* self = const_cast<CBarrackRole*>(this);
    IEcoSectorService& eco = Service<IEcoSectorService>();
    const int gold = self->FreeGoods(GOOD_GOLDBAR);
    int best = -1;
    int bestLevel = -1;
    int bestRotation = -2;
    wanted = false;
    for (int entry = ENTRIES - 1; entry >= 0; --entry)
    {
        const SRecruit r = GetRecruit(building.GetRace(), entry);
        if (r.m_iSettlerType == 0 || eco.GetSoldierOrder(sector, GetSoldierOrderSlot(r.m_iSettlerType)) <= 0)
            continue;
        // Set before the goods are checked, so an order that merely lacks goods still counts as
        // wanted and LogicUpdate keeps the rotation.
        wanted = true;
        if (self->FreeGoods(r.m_iWeapon) <= 0 || (r.m_iSecondGood != 0 && self->FreeGoods(r.m_iSecondGood) <= 0) ||
            gold < r.m_iGoldBars)
            continue;
        const int level = GetLevel(r.m_iSettlerType);
        const int kind = GetKind(r.m_iSettlerType);
        // The kind after the last one recruited scores highest. After kind 1, kind 2 gets (1 + 3 -
        // 2) % 3 = 2, kind 0 gets 1 and kind 1 itself 0. The + 3 keeps the value from going
        // negative.
        const int rotation = kind == NO_KIND ? -1 : (m_byKindRotation % 3 + 3 - kind) % 3;
        if (level > bestLevel || (level == bestLevel && rotation > bestRotation))
        {
            best = entry;
            bestLevel = level;
            bestRotation = rotation;
        }
    }
    return best;
}

void CBarrackRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    // A flag cell without a sector has no orders and no carriers.
    const int sector = building.GetEcoSectorId();
    if (building.HasStateFlags(BuildingFlag::WORK) && sector != 0)
    {
        bool wanted = false;
        const int entry = ChooseRecruit(building, sector, wanted);
        // Without open orders the turn-taking starts afresh.
        if (!wanted)
            m_byKindRotation = LAST_KIND;
        if (entry >= 0)
            Recruit(building, sector, entry);
    }
    // The mask leaves 0 or 2, so the pause is UPDATE_TICKS or two ticks more.
    building.ScheduleUpdate(UPDATE_TICKS + int(GameRandomDraw() & 2));
}

// Expects an entry that ChooseRecruit returned in the same update, since the piles are then known
// to exist and to hold enough free goods. Orders, goods and rotation stay untouched until a
// carrier has been found, so a failed attempt costs nothing.
void CBarrackRole::Recruit(CBuilding& building, int sector, int entry)
{
    IEcoSectorService& eco = Service<IEcoSectorService>();
    if (!eco.HasCarriersAboveReserve(sector))
    {
        // The warning is for the player at this machine; barracks of other players give up
        // silently.
        if (building.GetPlayer() == LocalPlayer)
            Service<IGameMessages>().ShowWarningMessageAt(TEXT_NO_CARRIER, building.GetPlayer(), building.GetX(),
                                                                  building.GetY());
        return;
    }
    CSettler* carrier =
        SettlerWorld::LookUpSettler(eco.FindNearestFreeSettler(sector, SETTLER_CARRIER, building.GetX(), building.GetY()));
    if (carrier == nullptr)
        return;
    const SRecruit r = GetRecruit(building.GetRace(), entry);
    const int id = carrier->GetId();
    // A type without a kind leaves the rotation as it was.
    if (const int kind = GetKind(r.m_iSettlerType); kind != NO_KIND)
        m_byKindRotation = uint8_t(kind);
    const int slot = GetSoldierOrderSlot(r.m_iSettlerType);
    const int order = eco.GetSoldierOrder(sector, slot);
    // An unlimited order is not counted down; any other drops by one for the recruit now under
    // way.
    if (order != UNLIMITED_SOLDIER_ORDER)
        eco.SetSoldierOrder(sector, slot, order - 1);
    const int weaponPile = GetPileForGood(r.m_iWeapon);
    // Requested under the carrier's id, which ties the goods to this recruit.
    PileMgr::GetPile(weaponPile)->RequestPickup(id, 1, LINK_WEAPON);
    if (r.m_iGoldBars > 0)
        PileMgr::GetPile(GetPileForGood(GOOD_GOLDBAR))->RequestPickup(id, r.m_iGoldBars, LINK_GOLD);
    else
        carrier->ClearRoleLink3();
    if (r.m_iSecondGood != 0)
        PileMgr::GetPile(GetPileForGood(r.m_iSecondGood))->RequestPickup(id, 1, LINK_SECOND);
    else
        carrier->ClearRoleLink4();
    carrier->AttachToBuilding(building.GetId());
    eco.StartSettlerConversion(sector, id, r.m_iSettlerType);
    // The event carries the new type, the weapon pile and the building, and goes out after the
    // pickups and the attachment are in place.
    carrier->PostEvent(CEntityEvent(SettlerEvent::CHANGE_TYPE_AT_BARRACKS, 0, r.m_iSettlerType, weaponPile, building.GetId()));
}

void CBarrackRole::FillBarracksInfo(const CBuilding& building, CBarracksInfo& record) const
{
    record.Clear();
    record.m_iKind = CBarracksInfo::KIND;
    FillDialogHeader(building, record, 0);
    // Places in the record follow m_vPiles, so a pile that is gone leaves its place cleared and
    // does not move the others up.
    for (size_t i = 0; i < m_vPiles.size() && i < size_t(CBarracksInfo::PILES); ++i)
        if (const CPile* pile = PileMgr::GetPile(m_vPiles[i]))
            record.m_aPiles[i] = {uint8_t(pile->GetGood()), uint8_t(pile->GetAmount())};
}

void CBarrackRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    CBarracksInfo record;
    FillBarracksInfo(building, record);
    Service<IBuildingDialogs>().ShowBarracksInfo(record, refresh);
}

void CBarrackRole::FillAddSoldierSideBarInfo(const CBuilding& building, CAddSoldierSideBarInfo& record)
{
    IEcoSectorService& eco = Service<IEcoSectorService>();
    const int sector = building.GetEcoSectorId();
    record.Clear();
    record.m_iKind = CAddSoldierSideBarInfo::KIND;
    // Orders are read by slot, kind * 3 + level: kind 2 at level 1 is slot 7. Slot 9 holds the
    // squad leaders and is read separately.
    for (int kind = 0; kind < CAddSoldierSideBarInfo::KINDS; ++kind)
        for (int level = 0; level < CAddSoldierSideBarInfo::LEVELS; ++level)
            record.m_aabyOrders[kind][level] = uint8_t(eco.GetSoldierOrder(sector, kind * 3 + level));
    record.m_bySquadLeaders = uint8_t(eco.GetSoldierOrder(sector, 9));
    // A sector below its carrier reserve shows 0 recruits, not a negative number.
    record.m_iRecruitable = std::max(0, eco.GetCarriersAboveReserve(sector));
}

bool CBarrackRole::FillSideBarInfo(CBuilding& building, CInfoExchange& record, bool refresh)
{
    // A record of another type is left untouched and answered with false.
    auto* soldiers = dynamic_cast<CAddSoldierSideBarInfo*>(&record);
    if (!soldiers)
        return false;
    FillAddSoldierSideBarInfo(building, *soldiers);
    // The side bar call takes an open flag, the opposite of refresh, unlike ShowBarracksInfo,
    // which takes refresh itself.
    Service<IBuildingDialogs>().ShowAddSoldierSideBar(*soldiers, !refresh);
    return true;
}

void CBarrackRole::ShowAddSoldierSideBar(const CBuilding& building, bool open)
{
    CAddSoldierSideBarInfo record;
    FillAddSoldierSideBarInfo(building, record);
    Service<IBuildingDialogs>().ShowAddSoldierSideBar(record, open);
}
