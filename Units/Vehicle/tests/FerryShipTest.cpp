// The ferry on the lake map: booking codes and capacity, carts and settlers
// taken aboard and put down on the far shore, units left behind, stale
// bookings, the sinking, the load record and the saved form.

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/FerryShip.h"
#include "Units/Vehicle/tests/LakeGameFixture.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/tests/PassOnMessages.h"
#include "WorldObjects/Group/GroupMgr.h"

namespace
{
constexpr int SWORDSMAN = 29;

class CRecordedDialogs final : public CPassOnMessages
{
public:
    void Publish(uint32_t event, const CInfoExchange& record) override
    {
        m_Events.push_back({int(event), record.m_iKind});
    }
    std::vector<std::array<int, 2>> m_Events;
};

class FerryShipTest : public LakeGameFixture
{
protected:
    // The ferry lies off the west shore (open water from x 20 on, land up
    // to x 15 in its row); the units stand on the land behind.
    void SetUp() override
    {
        LakeGameFixture::SetUp();
        m_pFerry = AddShip<CFerryShip>(24, 32, ROMANS, VEHICLE_FERRY);
        ASSERT_NE(m_pFerry, nullptr);
        RunTicks(2);
    }
    static CCart* AddCart(int x, int y, int player = ROMANS)
    {
        const int id = CVehicleMgr::GetInstance().AddVehicle(x, y, player, VEHICLE_CART, 0, false);
        return id ? Get<CCart>(id) : nullptr;
    }
    static int AddSettler(int x, int y, int type = SWORDSMAN, int player = ROMANS)
    {
        return g_pSettlerMgr ? g_pSettlerMgr->CreateSettler(x, y, player, type, 0) : 0;
    }
    // The id of the moving-layer cells of a unit's footprint, the centre and
    // its six neighbours.
    static bool FootprintsTouch(int32_t a, int32_t b)
    {
        const int d = GetHexDistance(MapPosX(uint32_t(a)) - MapPosX(uint32_t(b)), MapPosY(uint32_t(a)) - MapPosY(uint32_t(b)));
        return d < 3;
    }
    void SailTo(int x, int y, int ticks = 400)
    {
        m_pFerry->SendCommandEvent(x, y);
        RunTicks(ticks);
    }

    CFerryShip* m_pFerry = nullptr;
    CRecordedDialogs m_Dialogs;
    TScopedService<IGameMessages> m_DialogSlot{&m_Dialogs};
};

// Three carts fill the fifteen places, as do two carts and five settlers;
// one more is refused with 3. Another player's unit and one booked already
// get 4; a ferry under construction, an id that names no unit, a unit 50
// cells away or a ferry far from any shore get 2.
TEST_F(FerryShipTest, BookingCodesAndCapacity)
{
    std::vector<int> codes;
    for (int i = 0; i < 4; ++i)
    {
        CCart* cart = AddCart(6, 20 + 4 * i);
        ASSERT_NE(cart, nullptr);
        codes.push_back(m_pFerry->Book(EntityKind::VEHICLE, cart->GetId()));
    }
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 0, 3}));
    EXPECT_EQ(m_pFerry->GetPlacesBooked(), 15);
    RunTicks(2);  // the carts take up their bookings
    ASSERT_EQ(m_pFerry->GetBookings().size(), 3u);
    EXPECT_EQ(m_pFerry->GetBookings()[0].m_iKind, EntityKind::VEHICLE);
    EXPECT_EQ(m_pFerry->GetBookings()[0].m_iType, VEHICLE_CART);
    EXPECT_EQ(m_pFerry->GetBookings()[0].m_iCount, 1);

    CFerryShip* second = AddShip<CFerryShip>(21, 26, ROMANS, VEHICLE_FERRY);
    ASSERT_NE(second, nullptr);
    codes.clear();
    for (int i = 0; i < 2; ++i)
        codes.push_back(second->Book(EntityKind::VEHICLE, AddCart(8, 44 + 4 * i)->GetId()));
    for (int i = 0; i < 6; ++i)
        codes.push_back(second->Book(EntityKind::SETTLER, AddSettler(10, 20 + i)));
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(second->GetPlacesBooked(), 15);

    CFerryShip* third = AddShip<CFerryShip>(29, 40, ROMANS, VEHICLE_FERRY);
    CFerryShip* site = AddShip<CFerryShip>(25, 36, ROMANS, VEHICLE_FERRY, true);
    CFerryShip* open = AddShip<CFerryShip>(32, 32, ROMANS, VEHICLE_FERRY);
    ASSERT_TRUE(third && site && open);
    const int settler = AddSettler(10, 30);
    const int far = AddSettler(60, 4);
    ASSERT_GE(GetHexDistance(60 - third->GetX(), 4 - third->GetY()), CFerryShip::BOARDING_REACH);
    struct SCase
    {
        const char* pszName;
        CFerryShip* pFerry;
        int iKind, iId, iCode;
    };
    const SCase cases[] = {
        {"another player's", third, EntityKind::SETTLER, AddSettler(10, 36, SWORDSMAN, VIKINGS), 4},
        {"booked already", second, EntityKind::SETTLER, AddSettler(10, 40), 3},
        {"booked already", third, EntityKind::VEHICLE, m_pFerry->GetBookings()[0].m_iId, 4},
        {"under construction", site, EntityKind::SETTLER, settler, 2},
        {"no unit", third, EntityKind::SETTLER, m_pFerry->GetId(), 2},
        {"no unit", third, EntityKind::SETTLER, 60000, 2},
        {"far from the shore", open, EntityKind::SETTLER, settler, 2},
        {"fifty cells away", third, EntityKind::SETTLER, far, 2},
        {"booked", third, EntityKind::SETTLER, settler, 0},
        {"booked twice", third, EntityKind::SETTLER, settler, 4},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.pFerry->Book(c.iKind, c.iId), c.iCode) << c.pszName;
}

// A booked cart drives to the shore while the ferry sails beside it; it
// leaves the map aboard; on the far shore the unload order puts it down.
TEST_F(FerryShipTest, CartCrossesTheLake)
{
    CCart* cart = AddCart(8, 32);
    ASSERT_NE(cart, nullptr);
    const int id = cart->GetId();
    ASSERT_EQ(m_pFerry->Book(EntityKind::VEHICLE, id), FerryBooking::BOOKED);
    EXPECT_NE(m_pFerry->GetBoardingState(), CFerryShip::IDLE);
    RunTicks(400);
    ASSERT_EQ(m_pFerry->GetBookings().size(), 1u);
    EXPECT_EQ(m_pFerry->GetBookings()[0].m_byAboard, 1);
    EXPECT_EQ(m_pFerry->GetPlacesAboard(), 5);
    EXPECT_EQ(m_pFerry->GetBoardingState(), CFerryShip::IDLE);
    EXPECT_TRUE(cart->HasStateFlags(EntityFlag::OFF_MAP));
    EXPECT_EQ(cart->GetPosition(), 0);
    for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        ASSERT_NE(g_WorldManager.GetMovingEntityId(cell), id) << "no cell holds the cart";
    m_pFerry->PublishInfo(false);
    EXPECT_EQ(g_cInfoRecords.m_FerryLoadInfo.m_iKind, 23);
    EXPECT_EQ(g_cInfoRecords.m_FerryLoadInfo.m_aiCounts[11], 1) << "one cart";

    // A saved game keeps the cart aboard and off the map.
    const int ferry = m_pFerry->GetId();
    ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
    m_pFerry = Get<CFerryShip>(ferry);
    cart = Get<CCart>(id);
    ASSERT_TRUE(m_pFerry && cart);
    EXPECT_TRUE(cart->HasStateFlags(EntityFlag::OFF_MAP));
    EXPECT_EQ(cart->GetPosition(), 0);
    EXPECT_FALSE(cart->IsGridLinked());
    SailTo(44, 32);
    EXPECT_EQ(m_pFerry->GetX(), 44);
    m_pFerry->UnloadAll();
    EXPECT_TRUE(m_pFerry->GetBookings().empty());
    EXPECT_EQ(m_pFerry->GetPlacesAboard(), 0);
    EXPECT_EQ(m_pFerry->GetPlacesBooked(), 0);
    RunTicks(40);
    EXPECT_FALSE(cart->HasStateFlags(EntityFlag::OFF_MAP));
    EXPECT_GT(cart->GetX(), 44) << "on the east shore";
    EXPECT_EQ(MovingAt(cart->GetX(), cart->GetY()), id);
    EXPECT_EQ(m_Dialogs.m_Events.back(), (std::array<int, 2>{604, 23}));
}

// A player's order onto the ferry goes through the group's spreading,
// which gives a land vehicle a land cell near the water: the cart still
// boards the ferry at the point the player named. Ordered onto open water
// far from the ferry it books nothing.
TEST_F(FerryShipTest, AnOrderOntoTheFerryBooksTheCart)
{
    CCart* cart = AddCart(8, 32);
    ASSERT_NE(cart, nullptr);
    const uint16_t id = uint16_t(cart->GetId());
    g_cGroupMgr.CommandUnits(1, &id, 32, 40, 0);
    RunTicks(40);
    EXPECT_TRUE(m_pFerry->GetBookings().empty());
    g_cGroupMgr.CommandUnits(1, &id, m_pFerry->GetX(), m_pFerry->GetY(), 0);
    RunTicks(400);
    ASSERT_EQ(m_pFerry->GetBookings().size(), 1u);
    EXPECT_EQ(m_pFerry->GetBookings()[0].m_iId, id);
    EXPECT_EQ(m_pFerry->GetBookings()[0].m_byAboard, 1);
    EXPECT_TRUE(cart->HasStateFlags(EntityFlag::OFF_MAP));
}

// The ferry on its way to its own boarding point keeps the bookings; set
// sail elsewhere, it leaves behind whoever is not aboard.
TEST_F(FerryShipTest, SettingSailLeavesBehindWhoIsNotAboard)
{
    // Far from the shore: with the game's settler services the booked unit
    // walks to the ferry, and this one is still on its way when it sails.
    const int walking = AddSettler(2, 10);
    const int waiting = AddSettler(8, 36);
    ASSERT_EQ(m_pFerry->Book(EntityKind::SETTLER, walking), 0);
    ASSERT_EQ(m_pFerry->Book(EntityKind::SETTLER, waiting), 0);
    SailTo(36, 32, 3);
    ASSERT_EQ(m_pFerry->GetAction(), VehicleAction::DRIVE);
    EXPECT_EQ(m_pFerry->GetBookings().size(), 2u) << "sailing to its boarding point";
    m_pFerry->EntityArrived(waiting);
    ASSERT_EQ(m_pFerry->GetBookings().size(), 2u);
    EXPECT_EQ(m_pFerry->GetBookings()[1].m_byAboard, 0) << "aboard once the ferry stops";
    RunTicks(150);
    ASSERT_EQ(m_pFerry->GetAction(), VehicleAction::STAND);
    EXPECT_EQ(m_pFerry->GetBookings()[1].m_byAboard, 1);
    EXPECT_EQ(m_pFerry->GetBoardingState(), CFerryShip::IDLE);
    EXPECT_TRUE(g_pMapObjectMgr->GetEntity(waiting)->HasStateFlags(EntityFlag::OFF_MAP));

    SailTo(44, 32, 30);
    ASSERT_EQ(m_pFerry->GetBookings().size(), 1u);
    EXPECT_EQ(m_pFerry->GetBookings()[0].m_iId, waiting);
    EXPECT_EQ(m_pFerry->GetPlacesBooked(), 1);
    EXPECT_EQ(m_pFerry->GetPlacesAboard(), 1);
    EXPECT_FALSE(m_pFerry->GetPassengers().Contains(walking));
    EXPECT_FALSE(g_pMapObjectMgr->GetEntity(walking)->HasStateFlags(EntityFlag::OFF_MAP));
}

// A unit gone (or its id taken by another) is dropped from the pass, which
// goes on with the others; a unit that cannot land is taken back.
TEST_F(FerryShipTest, StaleBookingsAreDroppedAndTheOthersBoard)
{
    const int gone = AddSettler(8, 28);
    const int other = AddSettler(8, 36);
    CCart* cart = AddCart(6, 40);
    ASSERT_TRUE(gone && other && cart);
    ASSERT_EQ(m_pFerry->Book(EntityKind::SETTLER, gone), 0);
    ASSERT_EQ(m_pFerry->Book(EntityKind::SETTLER, other), 0);
    // Under way to pick them up: arrivals wait for the ferry to stop.
    SailTo(36, 32, 3);
    ASSERT_EQ(m_pFerry->GetAction(), VehicleAction::DRIVE);
    ASSERT_EQ(m_pFerry->GetBoardingState(), CFerryShip::SAILING_TO_BOARDING);
    m_pFerry->EntityArrived(gone);  // marked: the ferry is still on its way
    ASSERT_EQ(m_pFerry->GetBookings()[0].m_byAboard, 0);
    g_pSettlerMgr->KillSettler(gone);
    RunTicks(CMapObjectMgr::RING_SIZE + 1);
    ASSERT_EQ(g_pMapObjectMgr->GetEntity(gone), nullptr);
    m_pFerry->EntityArrived(other);
    EXPECT_TRUE(m_pFerry->TakeArrivedAboard());
    ASSERT_EQ(m_pFerry->GetBookings().size(), 1u);
    EXPECT_EQ(m_pFerry->GetBookings()[0].m_iId, other);
    EXPECT_EQ(m_pFerry->GetBookings()[0].m_byAboard, 1);
    EXPECT_EQ(m_pFerry->GetPlacesBooked(), 1);

    m_pFerry->TakeBackPassenger(cart->GetId());
    EXPECT_EQ(m_pFerry->GetPlacesAboard(), 1 + 5);
    EXPECT_EQ(m_pFerry->GetPlacesBooked(), 1 + 5);
    EXPECT_TRUE(cart->HasStateFlags(EntityFlag::OFF_MAP));
}

// Two carts unload on cells whose footprints do not touch.
TEST_F(FerryShipTest, UnloadedCartsStandApart)
{
    CCart* carts[] = {AddCart(6, 24), AddCart(6, 40)};
    for (CCart* cart : carts)
    {
        ASSERT_NE(cart, nullptr);
        ASSERT_EQ(m_pFerry->Book(EntityKind::VEHICLE, cart->GetId()), 0);
        cart->LeaveMap();
        m_pFerry->EntityArrived(cart->GetId());
    }
    m_pFerry->TakeArrivedAboard();
    ASSERT_EQ(m_pFerry->GetPlacesAboard(), 10);
    m_pFerry->UnloadAll();
    RunTicks(40);
    for (CCart* cart : carts)
        EXPECT_FALSE(cart->HasStateFlags(EntityFlag::OFF_MAP));
    EXPECT_FALSE(FootprintsTouch(carts[0]->GetPosition(), carts[1]->GetPosition()));
    EXPECT_TRUE(m_pFerry->GetBookings().empty());
    // Each stands where it can drive on from.
    std::vector<int32_t> targets;
    for (CCart* cart : carts)
    {
        targets.push_back(int32_t(PackMapPos(cart->GetX() - 4, cart->GetY())));
        cart->PostEvent(CEntityEvent::GoTo(0, targets.back(), targets.back()));
    }
    RunTicks(200);
    for (size_t i = 0; i < std::size(carts); ++i)
        EXPECT_EQ(carts[i]->GetPosition(), targets[i]) << "cart " << i;
}

// A sunk ferry takes its passengers down; a cart still on its way is let
// go and drives on, a settler still walking lives on.
TEST_F(FerryShipTest, SunkFerryReleasesWhoIsNotAboard)
{
    CCart* aboard = AddCart(6, 24);
    CCart* driving = AddCart(6, 40);
    const int swimmer = AddSettler(8, 32);
    const int walker = AddSettler(8, 30);
    for (const int id : {int(aboard->GetId()), int(driving->GetId())})
        ASSERT_EQ(m_pFerry->Book(EntityKind::VEHICLE, id), 0);
    for (const int id : {swimmer, walker})
        ASSERT_EQ(m_pFerry->Book(EntityKind::SETTLER, id), 0);
    RunTicks(2);
    aboard->LeaveMap();
    m_pFerry->EntityArrived(aboard->GetId());
    m_pFerry->EntityArrived(swimmer);
    m_pFerry->TakeArrivedAboard();
    const int aboardId = aboard->GetId(), drivingId = driving->GetId();
    CVehicleMgr::GetInstance().DeleteVehicle(m_pFerry->GetId());
    RunTicks(CMapObjectMgr::RING_SIZE + 1);
    EXPECT_EQ(g_pMapObjectMgr->GetEntity(aboardId), nullptr);
    EXPECT_EQ(g_pMapObjectMgr->GetEntity(swimmer), nullptr);
    ASSERT_NE(Get<CCart>(drivingId), nullptr);
    EXPECT_EQ(Get<CCart>(drivingId)->GetLink(0), 0);
    EXPECT_FALSE(Get<CCart>(drivingId)->HasStateFlags(EntityFlag::OFF_MAP));
    EXPECT_NE(g_pMapObjectMgr->GetEntity(walker), nullptr);
}

// The bookings come back from a saved game; damaged records are refused.
TEST_F(FerryShipTest, SavedFormKeepsTheBookingsAndRefusesDamagedRecords)
{
    const int settler = AddSettler(8, 32);
    CCart* cart = AddCart(6, 40);
    ASSERT_EQ(m_pFerry->Book(EntityKind::SETTLER, settler), 0);
    ASSERT_EQ(m_pFerry->Book(EntityKind::VEHICLE, cart->GetId()), 0);
    m_pFerry->EntityArrived(settler);
    m_pFerry->TakeArrivedAboard();
    const int id = m_pFerry->GetId();
    const std::string cartId = std::to_string(cart->GetId());
    std::ostringstream out;
    m_pFerry->Store(out);
    const std::string before = out.str();
    ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
    m_pFerry = Get<CFerryShip>(id);
    ASSERT_NE(m_pFerry, nullptr);
    std::ostringstream again;
    m_pFerry->Store(again);
    EXPECT_EQ(again.str(), before);
    ASSERT_EQ(m_pFerry->GetBookings().size(), 2u);
    EXPECT_EQ(m_pFerry->GetBookings()[0].m_byAboard, 1);
    EXPECT_EQ(m_pFerry->GetPlacesBooked(), 6);

    // The last record's fields: type, count, id, landing cell, arrived,
    // kind, aboard.
    const auto fields = [](const std::vector<std::string>& values) {
        std::string text;
        for (const std::string& value : values)
            text += " " + value + " ";
        return text;
    };
    const std::string tail = fields({"5", "1", cartId, "0", "0", "4", "0"});
    ASSERT_EQ(before.substr(before.size() - tail.size()), tail);
    const std::string head = before.substr(0, before.size() - tail.size());
    const auto record = [&](const std::vector<std::string>& values) { return head + fields(values); };
    struct SCase
    {
        const char* pszName;
        std::string text;
    };
    const SCase cases[] = {
        {"kind 3", record({"5", "1", cartId, "0", "0", "3", "0"})},
        {"a vehicle type no land vehicle has", record({"3", "1", cartId, "0", "0", "4", "0"})},
        {"count 2", record({"5", "2", cartId, "0", "0", "4", "0"})},
        {"aboard 2", record({"5", "1", cartId, "0", "0", "4", "2"})},
        {"id 0", record({"5", "1", "0", "0", "0", "4", "0"})},
        {"truncated", record({"5", "1"})},
    };
    CVehicleMgr::GetInstance().DeleteVehicle(id);
    RunTicks(CMapObjectMgr::RING_SIZE + 1);
    for (const SCase& c : cases)
    {
        std::istringstream in(c.text);
        EXPECT_THROW(CPersistence::CreateFromStream(in), CKZInvalidMapException) << c.pszName;
        EXPECT_EQ(g_pMapObjectMgr->GetEntity(id), nullptr) << c.pszName;
    }
}

// The settlers reach the ferries through the ports of their roles; these
// hand the calls on one to one, as the game's session does.
class CFerryPorts final : public CNullVehicleService
{
public:
    int32_t GetBoardingPosition(int vehicle, int kind, int id) override
    {
        CVehicle* v = VehicleOf(vehicle);
        return v ? v->GetApproachPosition(kind, id) : 0;
    }
    void AnnounceGood(int, int, int) override {}
    void CancelAnnouncedGood(int, int, int) override {}
    void ReceiveLoad(int, int, int) override {}
    void AddPassenger(int vehicle, int settler) override
    {
        if (CVehicle* v = VehicleOf(vehicle))
            v->AddPassenger(settler);
    }
    void OnPassengerArrived(int vehicle, int settler) override
    {
        if (CVehicle* v = VehicleOf(vehicle))
            v->EntityArrived(settler);
    }
    void AddConstructionGood(int, int) override {}
    int AddVehicle(int, int, int, int) override { return 0; }
    int FindFerryShipNear(int x, int y) override
    {
        CVehicle* ferry = CVehicleMgr::GetInstance().FindFerryShipNear(x, y);
        return ferry ? ferry->GetId() : 0;
    }
    int BoardPassenger(int ferry, int kind, int id) override
    {
        auto* f = dynamic_cast<CFerryShip*>(VehicleOf(ferry));
        return f ? f->Book(kind, id) : FerryBooking::REFUSED;
    }
    bool IsFerryShip(int vehicle) override { return dynamic_cast<CFerryShip*>(VehicleOf(vehicle)) != nullptr; }
    void RemovePassenger(int vehicle, int settler) override
    {
        if (CVehicle* v = VehicleOf(vehicle))
            v->ForgetEntity(settler);
    }
    void TakeDonkeyAboard(int, int) override {}

private:
    static CVehicle* VehicleOf(int id) { return dynamic_cast<CVehicle*>(g_pMapObjectMgr->GetEntity(id)); }
};

// Every commanded role sent onto a ferry of its player with room books a
// place and walks to it as the ferry's passenger; onto a full ferry or
// another player's it goes its own way, selectable as before.
TEST_F(FerryShipTest, EveryCommandedRoleBoardsOnlyItsPlayersFerryWithRoom)
{
    CFerryPorts ports;
    TScopedService<IVehicleService> vehicles(&ports);
    CFerryShip* full = AddShip<CFerryShip>(21, 26, ROMANS, VEHICLE_FERRY);
    CFerryShip* foreign = AddShip<CFerryShip>(29, 40, VIKINGS, VEHICLE_FERRY);
    ASSERT_TRUE(full && foreign);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(full->Book(EntityKind::VEHICLE, AddCart(6, 20 + 4 * i)->GetId()), 0);
    RunTicks(2);
    const std::pair<const char*, int> roles[] = {
        {"gardener", SETTLER_GARDENER}, {"geologist", SETTLER_GEOLOGIST}, {"pioneer", SETTLER_PIONEER},
        {"thief", SETTLER_THIEF},       {"priest", SETTLER_PRIEST},       {"swordsman", SWORDSMAN},
    };
    const std::pair<const char*, CFerryShip*> ferries[] = {{"with room", m_pFerry}, {"full", full}, {"foreign", foreign}};
    for (const auto& [role, type] : roles)
        for (const auto& [kind, ferry] : ferries)
        {
            SCOPED_TRACE(std::string(role) + ", " + kind);
            const int id = AddSettler(10, 30, type);
            ASSERT_NE(id, 0);
            auto* settler = dynamic_cast<CSettler*>(g_pMapObjectMgr->GetEntity(id));
            ASSERT_NE(settler, nullptr);
            RunTicks(2);
            // Taken at the settler's next wake-up (a gardener waits up to 16 ticks).
            settler->PostEvent(CEntityEvent::GoTo(0, ferry->GetPosition(), ferry->GetPosition()));
            RunTicks(20);
            const bool boards = ferry == m_pFerry;
            bool booked = false;
            for (const SFerryBooking& booking : ferry->GetBookings())
                booked |= booking.m_iId == id;
            EXPECT_EQ(booked, boards);
            EXPECT_EQ(settler->GetRole()->GetHomeBuilding(), boards ? ferry->GetId() : 0);
            EXPECT_EQ(settler->HasStateFlags(EntityFlag::BOX_SELECTABLE), !boards);
            g_pSettlerMgr->KillSettler(id);
            RunTicks(1);
        }
}

// Soldiers commanded onto the ferry walk to the shore, are taken aboard,
// cross the lake (a saved game in between) and are put down on the far
// shore; the one that has not reached the ferry when it sets sail stays
// behind.
TEST_F(FerryShipTest, SoldiersCrossTheLake)
{
    CFerryPorts ports;
    TScopedService<IVehicleService> vehicles(&ports);
    std::vector<int> soldiers;
    for (int i = 0; i < 5; ++i)
        soldiers.push_back(AddSettler(8 + i % 2, 28 + 2 * i));
    const int late = AddSettler(2, 10);
    soldiers.push_back(late);
    RunTicks(5);
    for (const int soldier : soldiers)
    {
        ASSERT_NE(soldier, 0);
        g_pMapObjectMgr->GetEntity(soldier)->PostEvent(
            CEntityEvent::GoTo(0, m_pFerry->GetPosition(), m_pFerry->GetPosition()));
    }
    int ticks = 0;
    const auto aboard = [&] {
        int n = 0;
        for (const SFerryBooking& booking : m_pFerry->GetBookings())
            n += booking.m_byAboard && booking.m_iId != late;
        return n;
    };
    while (aboard() < 5 && ticks < 1500)
        Tick(), ++ticks;
    ASSERT_EQ(aboard(), 5) << "after " << ticks << " ticks";
    ASSERT_EQ(m_pFerry->GetBookings().size(), 6u);
    EXPECT_FALSE(g_pMapObjectMgr->GetEntity(late)->HasStateFlags(EntityFlag::OFF_MAP)) << "still walking";

    // Saved and loaded with the soldiers aboard, the crossing goes on.
    const int ferry = m_pFerry->GetId();
    ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
    m_pFerry = Get<CFerryShip>(ferry);
    ASSERT_NE(m_pFerry, nullptr);
    EXPECT_EQ(aboard(), 5);
    SailTo(44, 32);
    EXPECT_EQ(m_pFerry->GetBookings().size(), 5u) << "the sixth is left behind";
    EXPECT_EQ(m_pFerry->GetPlacesAboard(), 5);
    m_pFerry->UnloadAll();
    RunTicks(60);
    EXPECT_TRUE(m_pFerry->GetBookings().empty());
    for (const int soldier : soldiers)
    {
        const IEntity* unit = g_pMapObjectMgr->GetEntity(soldier);
        ASSERT_NE(unit, nullptr);
        EXPECT_FALSE(unit->HasStateFlags(EntityFlag::OFF_MAP)) << soldier;
        EXPECT_EQ(unit->GetX() > 44, soldier != late) << soldier << " on the east shore";
    }
}
}  // namespace
