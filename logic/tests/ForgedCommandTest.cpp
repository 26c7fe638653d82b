// Every kind of the command executor's table, forged: a command that names
// another player's object changes nothing, whether that player is an enemy
// or an ally of the sender, the owner's same command changes something, and
// parameters one past their range change nothing, nor does a command naming
// a building that is being torn down or, where the row wants a working
// building, a construction site. The case table holds one row per kind
// (from the commands' descriptions: the target to prepare, the parameters,
// what the owner's command changes); a kind of the executor without a case,
// or a case of a kind the executor lacks, fails the test. The parameters of
// a case are valid for the other player too (a trade partner that is
// neither of the two), so that its command is refused by the owner's check
// and by nothing before it.

#include "Units/Building/BuildingTypes.h"
#include "Units/Building/DarkTempleRole.h"
#include "Units/Building/WorkshopBuildingRole.h"
#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/tests/ProbeVehicle.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/ILogicCommandPort.h"
#include "logic/tests/CommandFixture.h"
#include "logic/tests/ComputerRunPlayers.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace PlayerCommand;

namespace
{
// What a command names and carries.
struct SCommand
{
    SCommand(int32_t first = 0, int32_t second = 0, std::vector<uint16_t> ids = {})
        : m_iFirst(first), m_iSecond(second), m_Ids(std::move(ids))
    {
    }
    int32_t m_iFirst;
    int32_t m_iSecond;
    std::vector<uint16_t> m_Ids;
};

class ForgedCommandTest;
struct SCase;

struct SBound
{
    const char* m_pszWhat;
    std::function<SCommand(ForgedCommandTest&, const SCommand&)> m_Damage;
};

SBound First(const char* what, int32_t first)
{
    return {what, [first](ForgedCommandTest&, const SCommand& c) { return SCommand{first, c.m_iSecond, c.m_Ids}; }};
}

SBound Second(const char* what, int32_t second)
{
    return {what, [second](ForgedCommandTest&, const SCommand& c) { return SCommand{c.m_iFirst, second, c.m_Ids}; }};
}

SBound LowHalf(const char* what, int low)
{
    return {what, [low](ForgedCommandTest&, const SCommand& c) {
                return SCommand{Pack(High(c.m_iFirst), low), c.m_iSecond, c.m_Ids};
            }};
}

SBound HighHalf(const char* what, int high)
{
    return {what, [high](ForgedCommandTest&, const SCommand& c) {
                return SCommand{Pack(high, Low(c.m_iFirst)), c.m_iSecond, c.m_Ids};
            }};
}

struct SCase
{
    uint32_t m_uKind;
    // The target's owner, who may give the command.
    int m_iOwner;
    // Makes the target and answers the owner's command on it.
    std::function<SCommand(ForgedCommandTest&)> m_Prepare;
    // What the owner's command changes that the saved world does not hold
    // (the vehicles' recorder, a missing role's trace line, the groups);
    // null where the saved world changes.
    std::function<std::string(ForgedCommandTest&)> m_Unsaved;
    // The owner's command with a value one past its range, or naming an
    // object of another kind: it changes nothing.
    std::vector<SBound> m_Bounds = {};
    // The owner's command naming a building not ready for it: a
    // construction site where the row wants a working building, a
    // destination being torn down. It changes nothing.
    std::vector<SBound> m_Unfinished = {};
};

class ForgedCommandTest : public CommandFixture
{
public:
    void Execute(uint32_t kind, const SCommand& c, int player)
    {
        CommandFixture::Execute(kind, c.m_iFirst, c.m_iSecond, player, c.m_Ids);
    }
    // The command with the byte after the player set as the road sets it.
    void ExecuteMarked(uint32_t kind, const SCommand& c, int player, uint8_t mark)
    {
        CTraceOnce::RearmAll();
        CSgn_Logic command = Make(kind, c.m_iFirst, c.m_iSecond, player, c.m_Ids.data(), c.m_Ids.size());
        command.m_byAfterPlayer = mark;
        GetNetInputProcessor().ExecuteCommand(command);
        EXPECT_EQ(command.m_pIds, nullptr) << kind << ": the id buffer is freed";
    }

    // A good of the sector's transport list below its top, moved to the top.
    SCommand MoveGoodToTop()
    {
        CGoodTransportPriority& priorities = OwnSector().GetTransportPriority();
        int good = 1;
        while (good < GOOD_COUNT && priorities.GetPosition(good) != 2)
            ++good;
        EXPECT_LT(good, GOOD_COUNT);
        return SCommand{Pack(good, CGoodTransportPriority::MOVE_TO_TOP), Sector()};
    }

    SCommand ChangeToolOrder()
    {
        const int smith = Building(BuildingType::TOOLSMITH);
        EXPECT_FALSE(OwnSector().GetToolGoods().empty());
        return SCommand{Pack(smith, OwnSector().GetToolGoods().front()), 10};
    }

    // A cart of the owner turned into a foundation cart.
    int FoundationCart()
    {
        FoundationGoods();
        const int id = Vehicle(VEHICLE_CART);
        auto* cart = dynamic_cast<CCart*>(g_pMapObjectMgr->GetEntity(id));
        EXPECT_TRUE(cart && cart->MorphToFoundationCart());
        return id;
    }

    // A Roman war machine with a pile of ammunition and a free carrier in
    // its sector.
    int CatapultWithAmmunitionNearBy()
    {
        constexpr int GOOD_AMMO = 2;
        constexpr int PILE_ANYWHERE = 3;
        Settler(SETTLER_CARRIER);
        g_cPileMgr.CreatePile(36, 36, GOOD_AMMO, 8, PILE_ANYWHERE, 0, 0, 0, 0);
        return Vehicle(VEHICLE_WARMACHINE);
    }

    // A vehicle whose own command is to unload: a probe in the ferry's place.
    int ProbeFerry()
    {
        for (int people = 0; people < 3; ++people)
            CVehicleMgr::SetCreator(VEHICLE_FERRY, people, &CProbeVehicle::Make);
        const int id = CVehicleMgr::GetInstance().AddVehicle(20, 30, OWNER, VEHICLE_FERRY, 0, false);
        for (int people = 0; people < 3; ++people)
            CVehicleMgr::SetCreator(VEHICLE_FERRY, people, nullptr);
        m_Ferries.push_back(id);
        return id;
    }

    std::vector<int> m_Ferries;
    std::map<std::pair<int, int>, int> m_Sites;
    void ExpectForeignCommandsChangeNothing();
    // The owner's command as forged, on the case's target: the saved world
    // and what the case observes beside it stay as they were.
    void ExpectTheOwnersCommandChangesNothing(const SCase& c, const SCommand& forged);
    // A vehicle hall with a cart under construction at its working place.
    int WorkshopWithVehicle()
    {
        const int id = BuildingOfKind(HouseKind::WORKSHOP);
        CBuilding& b = *GetBuilding(id);
        auto& role = dynamic_cast<CWorkshopBuildingRole&>(*b.GetRole());
        role.ChangeVehicleOrder(b, VEHICLE_CART, 1);
        role.OnWorkerArrived(b, 0);
        for (int i = 0; i < 40 && role.GetVehicle() == 0; ++i)
            role.LogicUpdate(b);
        EXPECT_NE(role.GetVehicle(), 0);
        return id;
    }

    // A construction site of the first type of the role kind, for the rows
    // that want a working building of the kind.
    int SiteOfKind(int kind, int player = OWNER)
    {
        const int people = g_cPlayerManager.GetInfo(player).m_iPeople;
        for (int type = 1; type <= BuildingType::LAST; ++type)
            if (BuildingInfoTable::Get().GetInfo(people, type).m_byKind == kind && !IsWaterSideType(type) &&
                type != BuildingType::SHIPYARD && type != BuildingType::PORT)
                return SiteOfType(type, player);
        ADD_FAILURE() << "no building type of kind " << kind;
        return 0;
    }

    // A construction site of the type: the one of the player's list of the
    // type whose role is a site's.
    int SiteOfType(int type, int player = OWNER)
    {
        // One site per type serves every row: a refused command leaves it as it was.
        int& site = m_Sites[{type, player}];
        if (site == 0)
            site = NewSite(type, player);
        return site;
    }

    int NewSite(int type, int player)
    {
        Building(type, player, true);
        const CBuildingMgr& mgr = GetBuildingMgr();
        for (const CBuilding* b = GetBuilding(mgr.GetFirstBuildingId(player, type)); b; b = GetBuilding(b->GetNextInList()))
            if (CommandLookup::GetRoleClass(b->GetId()) == CommandLookup::ERoleClass::SITE)
                return b->GetId();
        ADD_FAILURE() << "no site of type " << type;
        return 0;
    }

    // Objects of the owner that no command of the bounds test is meant for.
    int m_iFinished = 0;    // a finished woodcutter's hut
    int m_iCarrier = 0;
    int m_iSpecialist = 0;  // a geologist
};

// The building the command names replaced by a construction site of the
// kind, in the first parameter or in its high half.
SBound SiteFirst(int kind)
{
    return {"a site", [kind](ForgedCommandTest& f, const SCommand& c) {
                return SCommand{f.SiteOfKind(kind), c.m_iSecond, c.m_Ids};
            }};
}

SBound SiteInHigh(int kind)
{
    return {"a site", [kind](ForgedCommandTest& f, const SCommand& c) {
                return SCommand{Pack(f.SiteOfKind(kind), Low(c.m_iFirst)), c.m_iSecond, c.m_Ids};
            }};
}

// How often the probe ferries were told to unload.
std::string Unloads(ForgedCommandTest& f);

// The members of the owner's group 3.
std::string GroupThree(ForgedCommandTest&)
{
    constexpr int GROUP = 3;
    std::string text;
    const uint16_t* ids = g_cGroupMgr.GetGroupIds(ForgedCommandTest::OWNER, GROUP);
    for (int i = 0; i < g_cGroupMgr.GetGroupCount(ForgedCommandTest::OWNER, GROUP); ++i)
        text += std::to_string(ids[i]) + " ";
    return text;
}

constexpr int OWNER = CommandFixture::OWNER;
constexpr int OTHER = CommandFixture::OTHER;
constexpr int DARK_OWNER = CommandFixture::DARK_OWNER;
constexpr int MAP_SIZE = CommandFixture::MAP_SIZE;
using F = ForgedCommandTest;
constexpr int WOODCUTTER = BuildingType::WOODCUTTERHUT;
constexpr int GUARDTOWER = BuildingType::GUARDTOWERSMALL;
constexpr int KIND_WORKSHOP = 5;
constexpr int KIND_STORAGE = HouseKind::STORAGE;
constexpr int KIND_TRADE = HouseKind::TRADE;
constexpr int GOOD_LOG = 1;
// The ranges of the commands' values: goods 0..37, settler types 0..63,
// building types 1..79, sectors 1..16383, entity ids 0..65535; the map is
// 96 cells wide.
constexpr int GOODS = 38;
constexpr int SETTLER_TYPES = 64;
constexpr int BUILDING_TYPES = 80;
constexpr int SECTORS = 16384;
constexpr int ENTITY_IDS = 65536;

// The open orders of the Dark Tribe's temples, slot by slot.
std::string DarkTempleOrders(ForgedCommandTest&)
{
    std::string text;
    const CBuildingMgr& buildings = GetBuildingMgr();
    for (const CBuilding* b = GetBuilding(buildings.GetFirstBuildingId(DARK_OWNER, BuildingType::DARKTEMPLE)); b;
         b = GetBuilding(b->GetNextInList()))
        if (const auto* temple = dynamic_cast<const CDarkTempleRole*>(b->GetRole()))
            for (int slot = 0; slot < CDarkTempleRole::SLOT_COUNT; ++slot)
                text += std::to_string(temple->GetOrder(slot)) + ",";
    return text;
}

std::vector<SCase> Cases()
{
    return {
        // A work area off the map is taken as sent: the searches around it
        // look only at cells on the map.
        {SET_WORK_AREA, OWNER, [](F& f) { return SCommand{f.Building(WOODCUTTER), PackPosition(20, 30)}; }, nullptr},
        {CRUSH_BUILDING, OWNER, [](F& f) { return SCommand{f.Building(WOODCUTTER)}; }, nullptr},
        {TOGGLE_WORK, OWNER, [](F& f) { return SCommand{f.Building(WOODCUTTER)}; }, nullptr},
        {TOGGLE_URGENT, OWNER, [](F& f) { return SCommand{f.Building(BuildingType::STONECUTTERHUT, OWNER, true)}; },
         nullptr, {{"a finished building", [](F& f, const SCommand&) { return SCommand{f.m_iFinished}; }}}},
        // Another player's trading building is a destination; one being
        // torn down or still being built is none.
        {SET_TRADE_DESTINATION, OWNER,
         [](F& f) { return SCommand{f.BuildingOfKind(KIND_TRADE), f.BuildingOfKind(KIND_TRADE, OTHER)}; },
         nullptr,
         {},
         {SiteFirst(KIND_TRADE),
          {"a destination under construction",
           [](F& f, const SCommand& c) { return SCommand{c.m_iFirst, f.SiteOfKind(KIND_TRADE, OTHER)}; }},
          {"a destination being torn down", [](F& f, const SCommand& c) {
               const int destination = f.BuildingOfKind(KIND_TRADE, OTHER);
               f.Execute(CRUSH_BUILDING, SCommand{destination}, OTHER);
               return SCommand{c.m_iFirst, destination};
           }}}},
        {CHANGE_TRADE_AMOUNT, OWNER, [](F& f) { return SCommand{Pack(f.BuildingOfKind(KIND_TRADE), GOOD_LOG), 3}; },
         nullptr, {}, {SiteInHigh(KIND_TRADE)}},
        // The partner is the third player, whom both the owner and the
        // other player may name.
        {TOGGLE_TRADE_RELATION, OWNER,
         [](F& f) { return SCommand{Pack(f.BuildingOfKind(KIND_TRADE), 0), DARK_OWNER}; }, nullptr, {},
         {SiteInHigh(KIND_TRADE)}},
        {CYCLE_OFFER_STATE, OWNER, [](F& f) { return SCommand{f.BuildingOfKind(KIND_TRADE), GOOD_LOG}; },
         nullptr, {}, {SiteFirst(KIND_TRADE)}},
        {VEHICLE_OWN_COMMAND, OWNER, [](F& f) { return SCommand{f.ProbeFerry()}; }, Unloads},
        {ORDER_AMMUNITION, OWNER, [](F& f) { return SCommand{f.CatapultWithAmmunitionNearBy()}; }, nullptr,
         {{"a cart", [](F& f, const SCommand&) { return SCommand{f.Vehicle(VEHICLE_CART)}; }}}},
        {BUILD_VILLAGE, OWNER, [](F& f) { return SCommand{f.FoundationCart()}; }, nullptr,
         {{"a war machine", [](F& f, const SCommand&) { return SCommand{f.Vehicle(VEHICLE_WARMACHINE)}; }}}},
        {MORPH_TO_FOUNDATION_CART, OWNER,
         [](F& f) {
             f.FoundationGoods();
             return SCommand{f.Vehicle(VEHICLE_CART)};
         },
         nullptr},
        {UNLOAD_PASSENGERS, OWNER, [](F& f) { return SCommand{f.FoundationCart()}; }, nullptr},
        // A target beyond water is the walk's to refuse; one off the map
        // is refused here.
        {MOVE_UNITS, OWNER,
         [](F& f) { return SCommand{PackPosition(30, 30), 0, {uint16_t(f.Settler(SETTLER_SWORDSMAN_01))}}; }, nullptr,
         {First("east of the map", PackPosition(MAP_SIZE, 30)), First("south of the map", PackPosition(30, MAP_SIZE)),
          First("a negative y", int32_t(0xFFFF001Eu))}},
        {SPECIALISTS_TO_CARRIERS, OWNER,
         [](F& f) { return SCommand{0, 0, {uint16_t(f.Settler(SETTLER_GEOLOGIST))}}; }, nullptr},
        {PLACE_BUILDING, OWNER, [](F&) { return SCommand{WOODCUTTER, PackPosition(30, 70)}; }, nullptr,
         {First("type 0", 0), First("a type past the last", BUILDING_TYPES),
          Second("east of the map", PackPosition(MAP_SIZE, 70)), Second("south of the map", PackPosition(30, MAP_SIZE))}},
        {CHANGE_SETTLER_PRODUCTION, OWNER, [](F& f) { return SCommand{Pack(f.Sector(), SETTLER_CARRIER), 1}; },
         nullptr, {LowHalf("a settler type past the last", SETTLER_TYPES)}},
        {CHANGE_SUPPLY_SHARE, OWNER, [](F& f) { return SCommand{Pack(GOOD_LOG, 12), Pack(f.Sector(), 1)}; }, nullptr,
         {HighHalf("a good past the last", GOODS), LowHalf("a building type past the last", BUILDING_TYPES)}},
        {CHANGE_TRANSPORT_PRIORITY, OWNER, [](F& f) { return f.MoveGoodToTop(); }, nullptr,
         {HighHalf("a good past the last", GOODS)}},
        {CANCEL_VEHICLE, OWNER, [](F& f) { return SCommand{f.WorkshopWithVehicle()}; }, nullptr, {},
         {SiteFirst(KIND_WORKSHOP)}},
        {MAN_FULLY, OWNER, [](F& f) { return SCommand{f.Building(GUARDTOWER), -1}; }, nullptr,
         {Second("without -1", 0)}},
        {CHANGE_MANNING, OWNER, [](F& f) { return SCommand{Pack(f.Building(GUARDTOWER), 0), 1}; }, nullptr},
        {CHANGE_TOOL_ORDER, OWNER, [](F& f) { return f.ChangeToolOrder(); }, nullptr,
         {LowHalf("a good past the last", GOODS),
          {"another production building",
           [](F& f, const SCommand& c) { return SCommand{Pack(f.m_iFinished, Low(c.m_iFirst)), c.m_iSecond}; }}},
         {{"a tool smith under construction", [](F& f, const SCommand& c) {
              return SCommand{Pack(f.SiteOfType(BuildingType::TOOLSMITH), Low(c.m_iFirst)), c.m_iSecond};
          }}}},
        {SET_WEAPON_SHARES, OWNER, [](F& f) { return SCommand{f.Building(WOODCUTTER), 0x01020304}; }, nullptr},
        {TOGGLE_SHARE_PRODUCTION, OWNER, [](F& f) { return SCommand{f.Building(WOODCUTTER), 0}; }, nullptr},
        {CHANGE_SPECIALIST_ORDER, OWNER, [](F& f) { return SCommand{Pack(f.Sector(), SETTLER_GEOLOGIST), 1}; },
         nullptr, {LowHalf("a settler type past the last", SETTLER_TYPES)}},
        {CHANGE_VEHICLE_ORDER, OWNER, [](F& f) { return SCommand{Pack(f.BuildingOfKind(KIND_WORKSHOP), 4), 1}; },
         nullptr,
         {LowHalf("a ship the hall does not build", 1), LowHalf("a vehicle type past the last", 6)},
         {SiteInHigh(KIND_WORKSHOP)}},
        // The soldiers' roles, which keep the groups, are not built yet: a
        // probe keeps its group bits in their place.
        {SET_GROUP, OWNER,
         [](F& f) {
             const int soldier =
                 f.Probe(EntityKind::SETTLER, EntityFlag::COMMANDABLE, OWNER, SETTLER_SWORDSMAN_01)->GetId();
             return SCommand{3, 0, {uint16_t(soldier)}};
         },
         GroupThree},
        {SET_GOOD_STORED, OWNER, [](F& f) { return SCommand{Pack(f.BuildingOfKind(KIND_STORAGE), GOOD_LOG), 1}; },
         nullptr, {}, {SiteInHigh(KIND_STORAGE)}},
        {CHANGE_SOLDIER_ORDER, OWNER,
         [](F& f) { return SCommand{Pack(f.Building(WOODCUTTER), SETTLER_SWORDSMAN_01), 1}; }, nullptr,
         {LowHalf("a settler type past the last", SETTLER_TYPES)}},
        {CHANGE_SOLDIER_ORDER, DARK_OWNER, [](F& f) { return SCommand{Pack(f.DarkTemple(), SETTLER_SWORDSMAN_01), 1}; },
         DarkTempleOrders},
        {CAST_SPELL, OWNER, [](F& f) { return SCommand{Pack(f.Settler(SETTLER_PRIEST), 1), PackPosition(30, 30)}; },
         nullptr, {{"a specialist who is no priest", [](F& f, const SCommand& c) {
              return SCommand{Pack(f.m_iSpecialist, Low(c.m_iFirst)), c.m_iSecond};
          }},
                   Second("east of the map", PackPosition(MAP_SIZE, 30)), Second("south of the map", PackPosition(30, MAP_SIZE))}},
        {SCRAP_VEHICLE, OWNER, [](F& f) { return SCommand{f.Vehicle(VEHICLE_WARMACHINE)}; }, nullptr,
         {{"a cart under construction",
           [](F& f, const SCommand&) { return SCommand{f.Vehicle(VEHICLE_CART, OWNER, true)}; }}}},
        {SET_TRADE_RELATION, OWNER,
         [](F& f) { return SCommand{Pack(f.BuildingOfKind(KIND_TRADE), DARK_OWNER), 1}; }, nullptr, {},
         {SiteInHigh(KIND_TRADE)}},
    };
}

int NonOwner(int owner) { return owner == OWNER ? OTHER : OWNER; }

std::string Unloads(ForgedCommandTest& f)
{
    int unloads = 0;
    for (const int id : f.m_Ferries)
        if (const auto* ferry = dynamic_cast<const CProbeVehicle*>(g_pMapObjectMgr->GetEntity(id)))
            unloads += ferry->m_iUnloads;
    return std::to_string(unloads);
}

ECommandTarget TargetOf(uint32_t kind)
{
    for (const SCommandRow& row : CNetInputProcessor::GetCommandTable())
        if (row.m_uKind == kind)
            return row.m_eTarget;
    ADD_FAILURE() << "no row of kind " << kind;
    return ECommandTarget::NONE;
}

// The command with its target, wherever the row's target kind has it,
// replaced by the id.
SCommand WithTarget(ECommandTarget target, SCommand c, int id)
{
    using T = ECommandTarget;
    switch (target)
    {
    case T::BUILDING:
    case T::COMMANDABLE_VEHICLE:
    case T::CART:
    case T::VEHICLE: c.m_iFirst = id; break;
    case T::BUILDING_IN_HIGH:
    case T::PRIEST_IN_HIGH:
    case T::SECTOR_IN_HIGH: c.m_iFirst = Pack(id, Low(c.m_iFirst)); break;
    case T::SECTOR_IN_SECOND: c.m_iSecond = id; break;
    case T::SECTOR_IN_HIGH_OF_SECOND: c.m_iSecond = Pack(id, Low(c.m_iSecond)); break;
    case T::LISTED_UNITS: c.m_Ids = {uint16_t(id)}; break;
    case T::NONE: break;
    }
    return c;
}

// The ids that name no target of the kind: none, past the tables, and an
// object of the owner of another kind.
std::vector<std::pair<std::string, int>> WrongTargets(ECommandTarget target, const ForgedCommandTest& f);
}  // namespace

TEST_F(ForgedCommandTest, EveryKindOfTheExecutorHasACaseAndEveryCaseAKind)
{
    std::set<uint32_t> table;
    for (const SCommandRow& row : CNetInputProcessor::GetCommandTable())
        EXPECT_TRUE(table.insert(row.m_uKind).second) << "two rows of kind " << row.m_uKind;
    std::set<uint32_t> cases;
    for (const SCase& c : Cases())
        cases.insert(c.m_uKind);
    for (const uint32_t kind : table)
        EXPECT_TRUE(cases.count(kind)) << "kind " << kind << " has no case";
    for (const uint32_t kind : cases)
        EXPECT_TRUE(table.count(kind)) << "the executor has no kind " << kind;
}

namespace
{
// Players 1 and 2 allied, the Dark Tribe against both.
void AllyOwnerAndOther()
{
    const int32_t alliances[PLAYER_TABLE_SIZE] = {0, 1, 1, 2, 3, 4, 5, 6, 7};
    SetPlayerAlliances(alliances);
    ASSERT_EQ(PlayerAllianceTables.m_auHostileMask[OWNER] & (1u << (OTHER - 1)), 0u);
    ASSERT_NE(PlayerAllianceTables.m_auHostileMask[OWNER] & (1u << (DARK_OWNER - 1)), 0u);
}
}  // namespace

void ForgedCommandTest::ExpectTheOwnersCommandChangesNothing(const SCase& c, const SCommand& forged)
{
    const uint64_t before = Digest();
    const std::string unsaved = c.m_Unsaved ? c.m_Unsaved(*this) : "";
    Execute(c.m_uKind, forged, c.m_iOwner);
    EXPECT_EQ(Digest(), before) << "the world changed";
    if (c.m_Unsaved)
    {
        EXPECT_EQ(c.m_Unsaved(*this), unsaved) << "the command reached its target";
    }
}

void ForgedCommandTest::ExpectForeignCommandsChangeNothing()
{
    for (const SCase& c : Cases())
    {
        SCOPED_TRACE("kind " + std::to_string(c.m_uKind));
        const SCommand command = c.m_Prepare(*this);
        const uint64_t before = Digest();
        const std::string unsaved = c.m_Unsaved ? c.m_Unsaved(*this) : "";
        Execute(c.m_uKind, command, NonOwner(c.m_iOwner));
        EXPECT_EQ(Digest(), before) << "another player's command changed the world";
        if (c.m_Unsaved)
        {
            EXPECT_EQ(c.m_Unsaved(*this), unsaved) << "another player's command reached the target";
        }
        Execute(c.m_uKind, command, c.m_iOwner);
        if (c.m_Unsaved)
        {
            EXPECT_NE(c.m_Unsaved(*this), unsaved) << "the owner's command changed nothing";
        }
        else
        {
            EXPECT_NE(Digest(), before) << "the owner's command changed nothing";
        }
    }
}

TEST_F(ForgedCommandTest, ANonOwnersCommandChangesNothingAndTheOwnersChangesTheWorld)
{
    ExpectForeignCommandsChangeNothing();
}

TEST_F(ForgedCommandTest, AnAllysCommandChangesNothingEither)
{
    ASSERT_NO_FATAL_FAILURE(AllyOwnerAndOther());
    ExpectForeignCommandsChangeNothing();
}

// The owner's command on a building that the owner has just crushed: its
// entity is still there, killed, until the tick ends, and no row acts on it.
TEST_F(ForgedCommandTest, ACommandNamingABuildingBeingTornDownChangesNothing)
{
    int rows = 0;
    for (const SCase& c : Cases())
    {
        const ECommandTarget target = TargetOf(c.m_uKind);
        if (target != ECommandTarget::BUILDING && target != ECommandTarget::BUILDING_IN_HIGH)
            continue;
        SCOPED_TRACE("kind " + std::to_string(c.m_uKind));
        ++rows;
        const SCommand command = c.m_Prepare(*this);
        const int id = target == ECommandTarget::BUILDING ? command.m_iFirst : High(command.m_iFirst);
        Execute(CRUSH_BUILDING, SCommand{id}, c.m_iOwner);
        const IEntity* building = g_pMapObjectMgr->GetEntity(id);
        ASSERT_TRUE(building && building->IsKilled()) << "the crushed building is gone or still standing";
        ExpectTheOwnersCommandChangesNothing(c, command);
    }
    EXPECT_GT(rows, 0);
}

TEST_F(ForgedCommandTest, ACommandNamingASiteWhereTheRowWantsAWorkingBuildingChangesNothing)
{
    for (const SCase& c : Cases())
    {
        if (c.m_Unfinished.empty())
            continue;
        const SCommand command = c.m_Prepare(*this);
        for (const SBound& unfinished : c.m_Unfinished)
        {
            SCOPED_TRACE("kind " + std::to_string(c.m_uKind) + ", " + unfinished.m_pszWhat);
            const SCommand forged = unfinished.m_Damage(*this, command);
            ExpectTheOwnersCommandChangesNothing(c, forged);
        }
    }
}

// A computer player's command bears its mark and a person's none. For every
// kind the owner's command changes nothing with a forged mark (no computer
// player runs the owner), with a byte that is no mark, or unmarked while a
// computer player runs the owner; marked for a computer-run owner it acts.
TEST_F(ForgedCommandTest, TheMarkMustMatchWhetherAComputerPlayerRunsTheOwner)
{
    CComputerRunPlayers players;
    TScopedService<IComputerPlayerSteps> slot(&players);
    constexpr uint8_t MARK = ILogicCommandPort::COMPUTER_PLAYER_MARK;
    for (const SCase& c : Cases())
    {
        SCOPED_TRACE("kind " + std::to_string(c.m_uKind));
        players.m_uMask = 0;
        const SCommand command = c.m_Prepare(*this);
        const uint64_t before = Digest();
        const std::string unsaved = c.m_Unsaved ? c.m_Unsaved(*this) : "";
        auto unchanged = [&](const char* what) {
            EXPECT_EQ(Digest(), before) << what;
            if (c.m_Unsaved)
            {
                EXPECT_EQ(c.m_Unsaved(*this), unsaved) << what;
            }
        };
        ExecuteMarked(c.m_uKind, command, c.m_iOwner, MARK);
        unchanged("a forged mark acted");
        ExecuteMarked(c.m_uKind, command, c.m_iOwner, MARK + 1);
        unchanged("a byte that is no mark acted");
        players.m_uMask = 1u << c.m_iOwner;
        ExecuteMarked(c.m_uKind, command, c.m_iOwner, 0);
        unchanged("a person's command for a computer-run player acted");
        ExecuteMarked(c.m_uKind, command, NonOwner(c.m_iOwner), MARK);
        unchanged("a marked command for another player acted");
        ExecuteMarked(c.m_uKind, command, c.m_iOwner, MARK);
        if (c.m_Unsaved)
        {
            EXPECT_NE(c.m_Unsaved(*this), unsaved) << "the computer player's own command changed nothing";
        }
        else
        {
            EXPECT_NE(Digest(), before) << "the computer player's own command changed nothing";
        }
    }
}

namespace
{
std::vector<std::pair<std::string, int>> WrongTargets(ECommandTarget target, const ForgedCommandTest& f)
{
    using T = ECommandTarget;
    switch (target)
    {
    case T::NONE: return {};
    case T::SECTOR_IN_HIGH:
    case T::SECTOR_IN_SECOND:
    case T::SECTOR_IN_HIGH_OF_SECOND: return {{"sector 0", 0}, {"a sector past the last", SECTORS}};
    // What a listed id may name is the unit commands' to judge: anything of
    // the player's that carries the commandable bit.
    case T::LISTED_UNITS: return {{"id 0", 0}, {"an id without an entity", ENTITY_IDS - 1}};
    case T::BUILDING:
    case T::BUILDING_IN_HIGH: return {{"id 0", 0}, {"a settler", f.m_iCarrier}};
    case T::PRIEST_IN_HIGH: return {{"id 0", 0}, {"a building", f.m_iFinished}};
    case T::COMMANDABLE_VEHICLE:
    case T::CART:
    case T::VEHICLE:
        return {{"id 0", 0}, {"a building", f.m_iFinished}, {"an id past the table", ENTITY_IDS}, {"id -1", -1}};
    }
    return {};
}
}  // namespace

TEST_F(ForgedCommandTest, ValuesPastTheirRangeAndTargetsOfAnotherKindChangeNothing)
{
    m_iFinished = Building(WOODCUTTER);
    m_iCarrier = Settler(SETTLER_CARRIER);
    m_iSpecialist = Settler(SETTLER_GEOLOGIST);
    for (const SCase& c : Cases())
    {
        const SCommand command = c.m_Prepare(*this);
        std::vector<std::pair<std::string, SCommand>> damaged;
        for (const auto& [what, id] : WrongTargets(TargetOf(c.m_uKind), *this))
            damaged.emplace_back(what, WithTarget(TargetOf(c.m_uKind), command, id));
        for (const SBound& bound : c.m_Bounds)
            damaged.emplace_back(bound.m_pszWhat, bound.m_Damage(*this, command));
        for (const auto& [what, forged] : damaged)
        {
            SCOPED_TRACE("kind " + std::to_string(c.m_uKind) + ", " + what);
            ExpectTheOwnersCommandChangesNothing(c, forged);
        }
    }
}

TEST_F(ForgedCommandTest, ASpecialistOnAnotherPlayersLandIsTurnedByNobody)
{
    // The owner's specialist stands in the other player's sector: the owner
    // may not turn him there, and the land's owner may not turn him at all.
    const int specialist = g_pSettlerMgr->CreateSettler(70, 20, OWNER, SETTLER_GEOLOGIST, 0);
    ASSERT_NE(specialist, 0);
    const SCommand command{0, 0, {uint16_t(specialist)}};
    const uint64_t before = Digest();
    for (const int player : {OTHER, OWNER})
    {
        Execute(SPECIALISTS_TO_CARRIERS, command, player);
        EXPECT_EQ(Digest(), before) << "player " << player;
    }
}
