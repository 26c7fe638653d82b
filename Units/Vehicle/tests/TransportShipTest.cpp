// The transport ship on the lake map: its eight cargo slots, its load
// record, the voyage between two harbours as the trading buildings hear of
// it, and its saved forms.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Settler/ITradeBuildingService.h"
#include "Units/Vehicle/TransportShip.h"
#include "Units/Vehicle/tests/LakeGameFixture.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/tests/PassOnMessages.h"
#include "logic/TradeBuildingService.h"

namespace
{
constexpr int WOODCUTTER = 1;
constexpr int GOOD_BOARD = 7;
constexpr int GOOD_STONE = 32;

// The trading buildings as the ship reaches them: what it told them, and
// which ids trade.
class CRecordingTrade final : public CTradeBuildingService
{
public:
    // The transport overrides write a line and forward nothing to the base class, so a test sees
    // just what the ship reported. A line reads verb, building, transport, kind; this one alone
    // adds the mode.
    void RegisterTransport(int building, int transport, int kind, int mode) override
    {
        m_Calls.push_back("register " + Args(building, transport, kind) + " " + std::to_string(mode));
    }
    void UnregisterTransport(int building, int transport, int kind) override
    {
        m_Calls.push_back("unregister " + Args(building, transport, kind));
    }
    void OnTransportArrived(int building, int transport, int kind) override
    {
        m_Calls.push_back("arrived " + Args(building, transport, kind));
    }
    void OnTransportLeft(int building, int transport, int kind) override
    {
        m_Calls.push_back("left " + Args(building, transport, kind));
    }
    void OnTransportKilled(int building, int transport, int kind) override
    {
        m_Calls.push_back("killed " + Args(building, transport, kind));
    }
    bool IsTradeBuilding(int building) override
    {
        // The test decides through m_Trading which buildings trade; while the list is empty, none
        // does.
        return std::find(m_Trading.begin(), m_Trading.end(), building) != m_Trading.end();
    }
    // Shared with the fixture's Ship(), so recorded and expected lines have the same format.
    static std::string Args(int building, int transport, int kind)
    {
        return std::to_string(building) + " " + std::to_string(transport) + " " + std::to_string(kind);
    }

    // Kept in call order, so comparing the whole vector also checks the order and that no further
    // call was made.
    std::vector<std::string> m_Calls;
    std::vector<int> m_Trading;
};

class CRecordedDialogs final : public CPassOnMessages
{
public:
    void Publish(uint32_t event, const CInfoExchange& record) override
    {
        // Keeps the event and the record's kind but not its contents; a test reads those from the
        // global info record.
        m_Events.push_back({int(event), record.m_iKind});
    }
    std::vector<std::array<int, 2>> m_Events;
};

using TSlots = std::vector<std::array<int, 2>>;

// Puts one ship among recording services. Each recorder is declared before the scoped slot that
// holds its address, so it is built before the slot and destroyed after it.
class TransportShipTest : public LakeGameFixture
{
protected:
    void SetUp() override
    {
        LakeGameFixture::SetUp();
        m_pShip = AddShip<CTransportShip>(24, 32, ROMANS, VEHICLE_TRANSPORTSHIP);
        ASSERT_NE(m_pShip, nullptr);
    }
    // The slots' (good, amount).
    TSlots Slots() const
    {
        TSlots slots;
        for (int i = 0; i < CTransportShip::SLOT_COUNT; ++i)
            slots.push_back({m_pShip->GetSlot(i).m_iGood, m_pShip->GetSlot(i).m_iAmount});
        return slots;
    }
    // A harbour on the shore whose water cell is the given one.
    static int AddHarbour(int x, int y, int waterX, int waterY)
    {
        // An ordinary building serves as the harbour. The water cell set as its work area is where
        // the ship sails to, and whether it trades depends on m_Trading alone.
        const int id = GetBuildingMgr().AddBuilding(x, y, ROMANS, WOODCUTTER, false);
        EXPECT_NE(id, 0);
        if (CBuilding* building = GetBuilding(id))
            building->SetWorkAreaPos(int32_t(PackMapPos(waterX, waterY)));
        return id;
    }
    // Builds the line CRecordingTrade writes for this ship; for a register call the caller still
    // has to append the mode.
    std::string Ship(const char* call, int building) const
    {
        return std::string(call) + " " + CRecordingTrade::Args(building, m_pShip->GetId(), TransportKind::SHIP);
    }

    // Belongs to the game, not to the fixture. After a save and load it has to be fetched again by
    // id.
    CTransportShip* m_pShip = nullptr;
    CRecordingTrade m_Trade;
    TScopedService<ITradeBuildingService> m_TradeSlot{&m_Trade};
    CRecordedDialogs m_Dialogs;
    TScopedService<IGameMessages> m_DialogSlot{&m_Dialogs};
};

TEST_F(TransportShipTest, AddGoodTopsUpThenFillsEmptySlots)
{
    const std::array<int, 2> E{0, 0};
    struct SStep
    {
        int iGood, iAmount, iRest;
        TSlots expected;
    };
    // Each row starts from the cargo the row before it left. A slot holds 8 units of one good: 20
    // boards become 8, 8, 4; the next 30 first add 4 to the third slot, then fill three slots and
    // leave 2 in the seventh. Of 11 stones 8 fit into the last slot and 3 come back as the rest.
    // Of 9 boards 6 top up the seventh slot and 3 come back.
    const SStep steps[] = {
        {GOOD_BOARD, 20, 0, {{7, 8}, {7, 8}, {7, 4}, E, E, E, E, E}},
        {GOOD_BOARD, 30, 0, {{7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 2}, E}},
        {GOOD_STONE, 11, 3, {{7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 2}, {32, 8}}},
        {GOOD_BOARD, 9, 3, {{7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {32, 8}}},
        {GOOD_BOARD, 5, 5, {{7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {32, 8}}},
    };
    for (const SStep& step : steps)
    {
        EXPECT_EQ(m_pShip->AddGood(step.iGood, step.iAmount), step.iRest) << step.iGood << " " << step.iAmount;
        EXPECT_EQ(Slots(), step.expected) << step.iGood << " " << step.iAmount;
    }
    EXPECT_TRUE(m_pShip->IsCargoFull());
    EXPECT_FALSE(m_pShip->CanTakeGood(GOOD_BOARD));
    EXPECT_EQ(m_pShip->GetGoodAmount(GOOD_BOARD), 56);

    // Taking empties slots front first; an emptied slot takes any good.
    EXPECT_EQ(m_pShip->TakeGood(GOOD_BOARD, 12), 0);
    // The 12 boards are the 8 of the first slot and 4 of the second. The emptied slot also loses
    // its good, and the slots behind it do not move up.
    EXPECT_EQ(Slots()[0], E);
    EXPECT_EQ(Slots()[1], (std::array<int, 2>{7, 4}));
    // TakeGood returns what it could not supply: 10 stones asked for, 8 aboard, 2 missing.
    EXPECT_EQ(m_pShip->TakeGood(GOOD_STONE, 10), 2);
    EXPECT_FALSE(m_pShip->HasGood(GOOD_STONE));
    // The free space for a good counts just the gaps in slots that already hold it, here the 4 in
    // the second slot. Empty slots are counted apart: the first and the last, 8 units each, make
    // 16.
    EXPECT_EQ(m_pShip->GetFreeSpaceFor(GOOD_BOARD), 4);
    EXPECT_EQ(m_pShip->GetEmptySlotSpace(), 16);
    EXPECT_TRUE(m_pShip->CanTakeGood(GOOD_STONE));
    m_pShip->DiscardCargo();
    EXPECT_FALSE(m_pShip->HasAnyGood());
    EXPECT_EQ(m_pShip->GetEmptySlotSpace(), 64);
}

TEST_F(TransportShipTest, FullInSingleGoodModeAfterSixteenOrTwoSlots)
{
    struct SCase
    {
        bool bSingle;
        std::vector<int> loads;  // board amounts added one slot at a time
        bool bFull;
    };
    // In single good mode 8 and 7 units are full although they make 15, because two slots are in
    // use. Without the mode all eight slots must be filled to the top: 63 units are not yet full.
    const SCase cases[] = {
        {true, {8, 8}, true},  {true, {8, 7}, true},  {true, {8}, false}, {true, {}, false},
        {false, {8, 8, 8, 8, 8, 8, 8, 8}, true}, {false, {8, 8, 8, 8, 8, 8, 8, 7}, false},
    };
    for (const SCase& c : cases)
    {
        // The ship is shared by all cases, so the cargo of the case before has to go first.
        m_pShip->DiscardCargo();
        m_pShip->SetSingleGoodMode(c.bSingle);
        // Different goods keep the loads in their own slots.
        int good = 1;
        for (const int amount : c.loads)
            m_pShip->AddGood(good++, amount);
        EXPECT_EQ(m_pShip->IsCargoFull(), c.bFull) << c.bSingle << " " << c.loads.size();
    }
}

TEST_F(TransportShipTest, SingleGoodModeStepsTheLoadingPhase)
{
    m_pShip->SetStateFlags(CTransportShip::FLAG_LOADED);
    std::vector<int> phases;
    for (const bool on : {true, true, true, false, true})
    {
        m_pShip->SetSingleGoodMode(on);
        phases.push_back(m_pShip->GetLoadingPhase());
    }
    // Switching the mode on again while it is on alternates the phase between 1 and 2. Switching
    // it off resets the phase to 0, so the next switch on starts again at 1.
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 1, 0, 1}));
    EXPECT_FALSE(m_pShip->HasStateFlags(CTransportShip::FLAG_LOADED));
}

// The load record: the eight slots in its first eight load slots, the rest
// cleared, the settlement byte 0; opened or refreshed.
TEST_F(TransportShipTest, PublishesItsCargoAsRecord22)
{
    CVehicleLoadInfo& record = g_cInfoRecords.m_VehicleLoadInfo;
    // The record is global and is filled with values no empty slot has, so the zeros checked below
    // can only come from publishing.
    for (auto& slot : record.m_aSlots)
        slot = {5, 5, 5};
    record.m_byFoundationCart = 1;
    m_pShip->AddGood(GOOD_BOARD, 10);
    EXPECT_TRUE(m_Dialogs.m_Events.empty()) << "not highlighted: no record";
    // Publishes although the ship is not highlighted; the 10 boards appear as 8 and 2 in the first
    // two slots.
    m_pShip->PublishInfo(false);
    EXPECT_EQ(record.m_iKind, 22);
    EXPECT_EQ(record.m_aSlots[0].m_iType, GOOD_BOARD);
    EXPECT_EQ(record.m_aSlots[0].m_iAmount, 8);
    EXPECT_EQ(record.m_aSlots[1].m_iAmount, 2);
    for (int i = 2; i < CVehicleLoadInfo::SLOTS; ++i)
    {
        EXPECT_EQ(record.m_aSlots[i].m_iType, 0) << i;
        EXPECT_EQ(record.m_aSlots[i].m_iAmount, 0) << i;
        EXPECT_EQ(record.m_aSlots[i].m_iOnTheWay, 0) << i;
    }
    EXPECT_EQ(record.m_byFoundationCart, 0);
    m_pShip->SetStateFlags(EntityFlag::SELECTED_B);
    m_pShip->AddGood(GOOD_STONE, 1);
    EXPECT_EQ(record.m_aSlots[2].m_iType, GOOD_STONE);
    // The first event comes from the explicit PublishInfo, the second from AddGood, which
    // publishes by itself once the ship is highlighted.
    EXPECT_EQ(m_Dialogs.m_Events, (std::vector<std::array<int, 2>>{{602, 22}, {604, 22}}));
}

// Sailing to the next harbour: the old one forgets the ship, the new one
// books it; on arrival the current harbour hears of it and the next one
// that the ship left.
TEST_F(TransportShipTest, SwitchesToTheNextHarbourAndReportsTheArrival)
{
    const int west = AddHarbour(8, 24, 22, 30);
    const int east = AddHarbour(56, 40, 40, 32);
    m_Trade.m_Trading = {west, east};
    m_pShip->SetHarbour(west);
    m_pShip->SetNextHarbour(east);
    m_pShip->SetSingleGoodMode(true);
    m_pShip->SwitchToNextHarbour();
    // The old harbour is released before the new one is booked. The 1 at the end is the mode of
    // the booking.
    EXPECT_EQ(m_Trade.m_Calls, (std::vector<std::string>{Ship("unregister", west), Ship("register", east) + " 1"}));
    EXPECT_EQ(m_pShip->GetHarbour(), east);
    EXPECT_EQ(m_pShip->GetNextHarbour(), 0);
    // Set by the switch itself, while the ship is still at its old place. It makes the coming
    // arrival count for the current harbour.
    EXPECT_TRUE(m_pShip->HasArrived());
    EXPECT_FALSE(m_pShip->IsSailing());
    // The switch cleared the next harbour. It is set again so that the arrival has a second
    // building to report to.
    m_pShip->SetNextHarbour(west);
    m_Trade.m_Calls.clear();
    RunTicks(300);
    EXPECT_EQ(m_pShip->GetX(), 40);
    EXPECT_EQ(m_pShip->GetY(), 32);
    EXPECT_EQ(m_Trade.m_Calls, (std::vector<std::string>{Ship("arrived", east), Ship("left", west)}));

    // With the sailing flag the next harbour hears of the arrival.
    m_Trade.m_Calls.clear();
    // Swapping the two flags changes who is told: now just the next harbour, still west. The ship
    // stops at 36, 32, not at west's water cell, so the report follows the flag and not the place.
    m_pShip->SetArrived(false);
    m_pShip->SetSailing(true);
    m_pShip->SendCommandEvent(36, 32);
    RunTicks(100);
    EXPECT_EQ(m_Trade.m_Calls, (std::vector<std::string>{Ship("arrived", west)}));
}

// A harbour lost while it is the current one: on to the next harbour, or,
// when that no longer trades, the cargo is lost and the ship sails home.
TEST_F(TransportShipTest, LosingTheHarbourStopsTradingWhenTheNextOneIsGone)
{
    const int west = AddHarbour(8, 24, 22, 30);
    const int east = AddHarbour(56, 40, 40, 32);
    const int home = AddHarbour(8, 40, 20, 36);
    // East is left out, so it exists as a building but does not trade; that sends the ship home
    // instead of on to east.
    m_Trade.m_Trading = {west};
    m_pShip->SetReturnPosition(home);
    // The return position is the building's flag position, not the water cell given to AddHarbour.
    EXPECT_EQ(m_pShip->GetReturnPosition(), GetBuilding(home)->GetFlagPos());
    m_pShip->SetReturnPosition(0);
    EXPECT_EQ(m_pShip->GetReturnPosition(), GetBuilding(home)->GetFlagPos()) << "no building: kept";
    m_pShip->SetHarbour(west);
    m_pShip->SetNextHarbour(east);
    m_pShip->SetTradeState(2);
    m_pShip->AddGood(GOOD_BOARD, 12);
    m_pShip->HandleEvent(CEntityEvent(9, 0, west));
    // No register line follows, which shows that the ship did not book east.
    EXPECT_EQ(m_Trade.m_Calls, (std::vector<std::string>{Ship("unregister", west)}));
    EXPECT_FALSE(m_pShip->HasAnyGood());
    EXPECT_EQ(m_pShip->GetHarbour(), 0);
    EXPECT_EQ(m_pShip->GetNextHarbour(), 0);
    EXPECT_EQ(m_pShip->GetTradeState(), 0);
    EXPECT_TRUE(m_pShip->IsDropPending());
    ASSERT_EQ(m_pShip->GetEvents().size(), 1u) << "sails home";
    // HandleEvent only queues the order to sail home; the voyage itself runs in the ticks below.
    EXPECT_EQ(m_pShip->GetEvents().front(), CEntityEvent::GoTo(0, GetBuilding(home)->GetFlagPos()));
    RunTicks(300);
    EXPECT_FALSE(m_pShip->IsDropPending()) << "the arrival discards what is left";
}

// The next harbour lost: forgotten; while sailing there the trip ends.
TEST_F(TransportShipTest, LosingTheNextHarbourCancelsItAndStopsASailingShip)
{
    const int west = AddHarbour(8, 24, 22, 30);
    const int east = AddHarbour(56, 40, 40, 32);
    for (const bool sailing : {false, true})
    {
        // Both passes use the same ship, so the calls, the harbours, the sailing flag and the
        // trade state are all set anew.
        m_Trade.m_Calls.clear();
        m_pShip->SetHarbour(west);
        m_pShip->SetNextHarbour(east);
        m_pShip->SetSailing(sailing);
        m_pShip->SetTradeState(1);
        m_pShip->HandleEvent(CEntityEvent(7, 0, east));
        EXPECT_EQ(m_pShip->GetNextHarbour(), 0) << sailing;
        EXPECT_EQ(m_pShip->GetHarbour(), sailing ? 0 : west) << sailing;
        EXPECT_EQ(m_pShip->GetTradeState(), sailing ? 0 : 1) << sailing;
        // A sailing ship is signed off from east, the lost next harbour, and not from west, though
        // its current harbour is cleared too. A ship that is not sailing keeps west and its trade
        // state and reports nothing.
        EXPECT_EQ(m_Trade.m_Calls, sailing ? std::vector<std::string>{Ship("unregister", east)}
                                           : std::vector<std::string>{})
            << sailing;
    }
}
}  // namespace

namespace
{
// The saved text of a vehicle, so that two states can be compared as a whole.
std::string Stored(const CVehicle& vehicle)
{
    std::ostringstream out;
    vehicle.Store(out);
    return out.str();
}

// The cargo and the voyage come back from a saved game; a ship stored in
// version 2 loads with loading phase 0 and no drop pending.
TEST_F(TransportShipTest, SavedFormsOfVersionsFourAndTwo)
{
    const int id = m_pShip->GetId();
    RunTicks(3);
    m_pShip->AddGood(GOOD_BOARD, 11);
    // No building with these ids is needed; the test only follows the numbers through the saved
    // text.
    m_pShip->SetHarbour(300);
    m_pShip->SetNextHarbour(301);
    m_pShip->SetTradeState(3);
    m_pShip->SetSailing(true);
    m_pShip->SetSingleGoodMode(true);
    // The second call takes the loading phase from 1 to 2, a value that differs from the 0 a
    // version 2 ship loads with.
    m_pShip->SetSingleGoodMode(true);
    // Drops the 11 boards and sets the pending drop, but leaves the loading phase alone. The
    // harbour is set again afterwards, and the 3 stones then land in the first slot.
    m_pShip->StopTrading();
    m_pShip->SetHarbour(300);
    m_pShip->AddGood(GOOD_STONE, 3);
    const std::string before = Stored(*m_pShip);
    ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
    m_pShip = Get<CTransportShip>(id);
    ASSERT_NE(m_pShip, nullptr);
    EXPECT_EQ(Stored(*m_pShip), before);
    EXPECT_EQ(m_pShip->GetHarbour(), 300);
    EXPECT_EQ(m_pShip->GetSlot(0).m_iGood, GOOD_STONE);
    EXPECT_EQ(m_pShip->GetLoadingPhase(), 2);
    EXPECT_TRUE(m_pShip->IsDropPending());

    // Version 2: the ship's part without its last two fields.
    std::ostringstream shipPart;
    // The qualified call writes just the part of the base class. Its length tells where the
    // transport ship's own fields begin in the full text.
    m_pShip->CShip::Store(shipPart);
    std::string text = before;
    const std::string own = text.substr(shipPart.str().size());
    ASSERT_EQ(own.substr(0, 3), " 4 ");
    std::string v2 = " 2 " + own.substr(3);
    // Each pass cuts the last field. The search starts at the second last character to step over a
    // space that ends the text: " 2 5 7 1 " becomes " 2 5 7 " and then " 2 5 ".
    for (int field = 0; field < 2; ++field)
        v2.erase(v2.rfind(' ', v2.size() - 2) + 1);
    const std::string stream = shipPart.str() + v2;
    // The stream describes this same ship, so the running one has to be gone before it is read.
    // The ticks let the deletion finish, and the assertion after them checks that it did.
    CVehicleMgr::GetInstance().DeleteVehicle(id);
    RunTicks(CMapObjectMgr::RING_SIZE + 1);
    ASSERT_EQ(g_pMapObjectMgr->GetEntity(id), nullptr);
    std::istringstream in(stream);
    // The stream is all the factory gets to tell the class by, so the base part has to stay in
    // front of the shortened one.
    std::unique_ptr<CPersistence> loaded = CPersistence::CreateFromStream(in);
    auto* old = dynamic_cast<CTransportShip*>(loaded.get());
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetLoadingPhase(), 0);
    EXPECT_FALSE(old->IsDropPending());
    // The mode is still on although the phase is 0, so it is stored as a field of its own and not
    // derived from the phase.
    EXPECT_TRUE(old->IsSingleGoodMode());
    EXPECT_EQ(old->GetSlot(0).m_iGood, GOOD_STONE);
    EXPECT_EQ(old->GetHarbour(), 300);
    loaded.reset();
}
}  // namespace
