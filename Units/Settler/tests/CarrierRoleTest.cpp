#include "Units/Settler/tests/RoleFixture.h"

#include <sstream>

#include "BaseLib/KZInvalidMapException.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/LinkKinds.h"

namespace
{
constexpr int LOG = 22;
constexpr int SHOVEL = 31;
constexpr uint8_t GET_GOOD = 22;
constexpr uint8_t PUT_GOOD = 21;

class CarrierRoleTest : public RoleFixture
{
protected:
    CCarrierRole& Role(CSettler* s) { return *dynamic_cast<CCarrierRole*>(s->GetRole()); }

    // A carrier at (3, 3) given the transport of one log from a pile of
    // three at (6, 3) to an empty pile at (9, 3): the piles hold its
    // requests, as the sector makes them, and link it. A frame count other
    // than the fixture's builds the job lists again with it.
    CSettler* StartTransport(int frames = 8, bool rebuildJobs = false)
    {
        m_Frames.m_iOverride = frames;
        if (rebuildJobs)
            BuildJobData();
        CSettler* s = Create(3, 3, 1, 1);
        m_pSource = NewPile(6, 3, LOG, 3);
        m_pDestination = NewPile(9, 3, LOG, 0);
        EXPECT_TRUE(m_pSource->RequestPickup(s->GetId(), 1, 2));
        EXPECT_TRUE(m_pDestination->RequestDelivery(s->GetId()));
        // The sector took it off its free settlers to give it the transport.
        s->ClearStateFlags(SettlerFlag::SECTOR_LISTED);
        s->HandleEvent(CEntityEvent(10, 0, 0, m_pSource->GetId(), m_pDestination->GetId()));
        return s;
    }
    // The log left the source: taken from what lay there, the request done.
    bool PickedUp() const { return m_pSource->GetAmount() == 2 && m_pSource->GetReserved() == 0 && m_pSource->GetRequestCount() == 0; }
    bool Delivered() const
    {
        return m_pDestination->GetAmount() == 1 && m_pDestination->GetAnnounced() == 0 && m_pDestination->GetRequestCount() == 0;
    }
    // The piles of a transport that is over, so that the next lies on the same cells.
    void ClearPiles()
    {
        g_cPileMgr.DeletePile(m_pSource->GetId());
        g_cPileMgr.DeletePile(m_pDestination->GetId());
    }

    CPile* m_pSource = nullptr;
    CPile* m_pDestination = nullptr;
};

TEST_F(CarrierRoleTest, GoodsChangeHandsInTheMiddleOfThePickupAndPutDown)
{
    CSettler* s = StartTransport();
    CCarrierRole& role = Role(s);
    ASSERT_GE(TicksUntil([&] { return role.GetTaskCode() == GET_GOOD; }), 0);
    EXPECT_EQ(role.GetFrameCount(), 8);
    EXPECT_EQ(role.GetCountdown(), 8);
    // Woken after 8 / 2 - 1 ticks, the good is taken; 4 ticks later the part ends.
    Ticks(2);
    EXPECT_EQ(role.GetCarriedGood(), 0);
    Ticks(1);
    EXPECT_EQ(role.GetCarriedGood(), LOG);
    EXPECT_TRUE(PickedUp());
    Ticks(3);
    EXPECT_EQ(role.GetTaskCode(), GET_GOOD);
    Ticks(1);
    EXPECT_NE(role.GetTaskCode(), GET_GOOD);
    // The carrying walk follows the plain one in good order.
    EXPECT_EQ(s->m_wAnimation, (*m_pJobs->GetJobList(0, CCarrierRole::LIST_TRANSPORT))[2].m_sJob + LOG);

    ASSERT_GE(TicksUntil([&] { return role.GetTaskCode() == PUT_GOOD; }), 0);
    EXPECT_EQ(s->m_byFrame, 7);  // played backwards from the last frame
    Ticks(3);
    EXPECT_EQ(m_pDestination->GetAmount(), 0);
    Ticks(1);
    EXPECT_TRUE(Delivered());
    EXPECT_EQ(role.GetCarriedGood(), 0);
    m_Eco.m_Log.clear();
    Ticks(2);
    EXPECT_TRUE(m_Eco.m_Log.empty());
    Ticks(1);
    // Released: free again. The pile cleared the destination link when it
    // took the good, so the second half finds no destination and gives the
    // carrier back where it stands.
    EXPECT_TRUE(Has(m_Eco.m_Log, "free 1 1 " + std::to_string(s->GetId())));
    EXPECT_NE(role.GetTaskCode(), TaskCode::GO);
    EXPECT_EQ(role.GetLink(1), 0);
    EXPECT_EQ(role.GetLink(2), 0);
    // Nothing dropped: the three logs lie on the two piles.
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 2);
    EXPECT_EQ(Lying(LOG), 3);
}

// A destination that keeps the carrier's link through the put-down (no
// pile of the pile manager): the second half releases the carrier and
// walks it back to where the transport began.
TEST_F(CarrierRoleTest, APutDownWhoseDestinationKeepsTheLinkWalksBack)
{
    m_Frames.m_iOverride = 8;
    CSettler* s = Create(3, 3, 1, 1);
    CProbeEntity* source = Probe(EntityKind::PILE, 6, 3, LOG);
    CProbeEntity* destination = Probe(EntityKind::PILE, 9, 3, LOG);
    s->SetLink(2, source->GetId());
    s->SetLink(1, destination->GetId());
    s->ClearStateFlags(SettlerFlag::SECTOR_LISTED);
    s->HandleEvent(CEntityEvent(10, 0, 0, source->GetId(), destination->GetId()));
    CCarrierRole& role = Role(s);
    ASSERT_GE(TicksUntil([&] { return role.GetTaskCode() == PUT_GOOD; }), 0);
    ASSERT_GE(TicksUntil([&] { return role.GetCarriedGood() == 0; }, 10), 0);
    m_Eco.m_Log.clear();
    ASSERT_GE(TicksUntil([&] { return Has(m_Eco.m_Log, "free 1 1 " + std::to_string(s->GetId())); }, 10), 0);
    EXPECT_EQ(role.GetTaskCode(), TaskCode::GO);
    EXPECT_EQ(role.GetLink(1), 0);
    EXPECT_EQ(role.GetLink(2), 0);
    EXPECT_GE(TicksUntil([&] { return s->GetPosition() == Pos(3, 3); }), 0);
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 0);  // nothing dropped
}

// A graphics table that gives an animation one frame, or none (damaged or
// missing), must not stall the transport: the log changes hands once at
// each pile, each half of the pickup and the put-down taking one tick, and
// the carrier is free again.
TEST_F(CarrierRoleTest, OneFrameOrNoneStillPicksUpAndDeliversOnce)
{
    for (const int frames : {1, 0})
    {
        m_Eco.m_Log.clear();
        CSettler* s = StartTransport(frames, true);
        CCarrierRole& role = Role(s);
        ASSERT_GE(TicksUntil([&] { return role.GetTaskCode() == GET_GOOD; }), 0) << frames;
        EXPECT_EQ(role.GetFrameCount(), 1);
        EXPECT_EQ(TicksUntil([&] { return role.GetCarriedGood() == LOG; }, 20), 1) << frames;
        EXPECT_EQ(TicksUntil([&] { return role.GetTaskCode() != GET_GOOD; }, 20), 1) << frames;
        ASSERT_GE(TicksUntil([&] { return role.GetTaskCode() == PUT_GOOD; }), 0) << frames;
        EXPECT_EQ(TicksUntil([&] { return role.GetCarriedGood() == 0; }, 20), 1) << frames;
        EXPECT_EQ(TicksUntil([&] { return role.GetTaskCode() != PUT_GOOD; }, 20), 1) << frames;
        EXPECT_TRUE(PickedUp() && Delivered()) << frames;
        EXPECT_TRUE(Has(m_Eco.m_Log, "free 1 1 " + std::to_string(s->GetId()))) << frames;
        Ticks(100);
        EXPECT_TRUE(PickedUp() && Delivered()) << frames;
        EXPECT_EQ(Lying(LOG), 3) << frames;
        m_pSettlers->KillSettler(s->GetId());
        Ticks(1);
        ClearPiles();
    }
}

// With an odd number of frames the countdown left after the exchange can
// still hold a whole half step (3 frames: 3 - 1 leaves 2): the good must
// still change hands only once at each pile, or the pile would give one
// good twice and the destination count one good too many.
TEST_F(CarrierRoleTest, OddFrameCountsExchangeTheGoodOnce)
{
    for (const int frames : {3, 5, 9})
    {
        CSettler* s = StartTransport(frames, true);
        CCarrierRole& role = Role(s);
        ASSERT_GE(TicksUntil([&] { return role.GetTaskCode() == PUT_GOOD; }), 0) << frames;
        ASSERT_GE(TicksUntil([&] { return role.GetTaskCode() != PUT_GOOD; }, 40), 0) << frames;
        Ticks(100);
        EXPECT_TRUE(PickedUp() && Delivered()) << frames;
        EXPECT_EQ(Lying(LOG), 3) << frames;
        m_pSettlers->KillSettler(s->GetId());
        Ticks(1);
        ClearPiles();
    }
}

TEST_F(CarrierRoleTest, ReleasedWhileCarryingDropsTheGoodAtItsCell)
{
    CSettler* s = StartTransport();
    CCarrierRole& role = Role(s);
    ASSERT_GE(TicksUntil([&] { return role.GetCarriedGood() == LOG; }), 0);
    s->HandleEvent(CEntityEvent(9, 0, 0, 0, 0));
    EXPECT_EQ(DroppedAround(s->GetX(), s->GetY(), LOG), 1);
    EXPECT_EQ(Lying(LOG), 3);
    EXPECT_EQ(role.GetCarriedGood(), 0);
}

TEST_F(CarrierRoleTest, StaleTransportEventReleasesTheCarrier)
{
    CSettler* s = Create(3, 3, 1, 1);
    IEntity* pile = Probe(EntityKind::PILE, 6, 3, LOG);
    s->SetLink(2, pile->GetId());
    m_Eco.m_Log.clear();
    s->ClearStateFlags(SettlerFlag::SECTOR_LISTED);
    s->HandleEvent(CEntityEvent(10, 0, 0, pile->GetId() + 1, 77));
    EXPECT_EQ(m_Eco.m_Log, std::vector<std::string>{"free 1 1 " + std::to_string(s->GetId())});
    EXPECT_EQ(Role(s).GetLink(2), 0);
    EXPECT_EQ(m_Unlinks, std::vector<std::string>{"unlink " + std::to_string(pile->GetId()) + " " + std::to_string(s->GetId())});
}

TEST_F(CarrierRoleTest, ConversionIntoADiggerThroughAToolPileCompletes)
{
    CSettler* s = Create(3, 3, 1, 1);
    CPile* tool = NewPile(7, 4, SHOVEL, 1);
    ASSERT_TRUE(s->GetRole()->SetConversionType(2));
    ASSERT_TRUE(tool->RequestPickup(s->GetId(), 1, 2));
    s->HandleEvent(CEntityEvent(21, 0, 2, tool->GetId(), 0));
    m_Eco.m_Log.clear();
    ASSERT_GE(TicksUntil([&] { return s->GetType() == 2; }), 0);
    EXPECT_EQ(s->GetRole()->GetRoleType(), 2);
    // The shovel was taken from its pile.
    EXPECT_EQ(tool->GetAmount(), 0);
    EXPECT_EQ(tool->GetRequestCount(), 0);
    EXPECT_EQ(m_Sectors.m_Log, std::vector<std::string>{"end conversion 1 " + std::to_string(s->GetId()) + " 0"});
    const std::vector<std::string> eco = {"amount 1 1 -1", "amount 1 2 1", "free 1 2 " + std::to_string(s->GetId())};
    EXPECT_EQ(m_Eco.m_Log, eco);
    EXPECT_EQ(m_pSettlers->GetSettlerCount(1, 1), 0);
    EXPECT_EQ(m_pSettlers->GetSettlerCount(1, 2), 1);
    Ticks(20);
    EXPECT_EQ(Lying(SHOVEL), 0);  // the shovel is never dropped
}

// A change of type at the barracks takes the three goods the carrier was
// booked at: each pile gives up the good it reserved.
TEST_F(CarrierRoleTest, AChangeOfTypeAtTheBarracksTakesItsThreeGoods)
{
    constexpr int SWORDSMAN = 29;
    CSettler* s = Create(3, 3, 1, 1);
    IEntity* barracks = Probe(EntityKind::BUILDING, 8, 4);
    ASSERT_TRUE(s->GetRole()->SetConversionType(SWORDSMAN));
    s->GetRole()->SetHomeBuilding(barracks->GetId());
    CPile* piles[] = {NewPile(10, 6, 19, 2), NewPile(12, 6, 16, 2), NewPile(14, 6, 13, 2)};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(piles[i]->RequestPickup(s->GetId(), 1, LinkKind::PICKUP + i));
    const CJobList change = {CJobInfoMgr::MakePart(38, 0, 255, 8, 8, 0, 0, 0, 124, true, false)};
    s->SetJobList(&change, 0);
    EXPECT_EQ(s->GetType(), SWORDSMAN);
    for (const CPile* pile : piles)
    {
        EXPECT_EQ(pile->GetAmount(), 1) << pile->GetGood();
        EXPECT_EQ(pile->GetReserved(), 0) << pile->GetGood();
        EXPECT_EQ(pile->GetRequestCount(), 0) << pile->GetGood();
    }
    EXPECT_EQ(m_Statistics.m_Log, std::vector<std::string>{"made 1 29"});
}

// A soldier that needs neither gold nor a second good has only its weapon
// booked: the walk to the barracks starts, and the change of type takes
// the one good, leaving the empty links alone.
TEST_F(CarrierRoleTest, ARecruitWithOnlyItsWeaponBookedChangesTypeAtTheBarracks)
{
    constexpr int SWORDSMAN = 29;
    CSettler* s = Create(3, 3, 1, 1);
    IEntity* barracks = Probe(EntityKind::BUILDING, 8, 4);
    ASSERT_TRUE(s->GetRole()->SetConversionType(SWORDSMAN));
    s->GetRole()->SetHomeBuilding(barracks->GetId());
    CPile* sword = NewPile(10, 6, 34, 2);
    ASSERT_TRUE(sword->RequestPickup(s->GetId(), 1, LinkKind::PICKUP));
    m_Sites.m_iDoor = Pos(7, 3);
    s->HandleEvent(CEntityEvent(26, 0, SWORDSMAN, sword->GetId(), barracks->GetId()));
    const std::vector<uint8_t>& lists = GetSettlerTypeInfo(0, 1).m_AnimLists;
    ASSERT_GT(lists.size(), 3u);
    EXPECT_EQ(s->m_iJobValue, lists[3]);
    EXPECT_EQ(s->GetType(), 1) << "still on its way";
    const CJobList change = {CJobInfoMgr::MakePart(38, 0, 255, 8, 8, 0, 0, 0, 124, true, false)};
    s->SetJobList(&change, 0);
    EXPECT_EQ(s->GetType(), SWORDSMAN);
    EXPECT_EQ(sword->GetAmount(), 1);
    EXPECT_EQ(sword->GetRequestCount(), 0);
}

TEST_F(CarrierRoleTest, AConversionToWorkStartsOnlyWithItsOwnToolPileAndHome)
{
    CSettler* s = Create(3, 3, 1, 1);
    IEntity* tool = Probe(EntityKind::PILE, 7, 4, SHOVEL);
    IEntity* home = Probe(EntityKind::BUILDING, 9, 4);
    s->GetRole()->SetConversionType(2);
    s->SetLink(2, tool->GetId());
    s->GetRole()->SetHomeBuilding(home->GetId());
    const int before = s->m_iJobValue;
    // Stale: another pile, another type, another home.
    for (const CEntityEvent& stale : {CEntityEvent(23, 0, 2, tool->GetId() + 9, home->GetId()), CEntityEvent(23, 0, 3, tool->GetId(), home->GetId()),
                                      CEntityEvent(23, 0, 2, tool->GetId(), home->GetId() + 9)})
    {
        s->HandleEvent(stale);
        EXPECT_EQ(s->m_iJobValue, before);
    }
    s->HandleEvent(CEntityEvent(23, 0, 2, tool->GetId(), home->GetId()));
    EXPECT_EQ(s->m_iJobValue, CCarrierRole::LIST_FETCH_TOOL_TO_WORK);
}

TEST_F(CarrierRoleTest, AConversionWithoutToolPileIsThePlainConversion)
{
    CSettler* s = Create(3, 3, 1, 1);
    ASSERT_TRUE(s->GetRole()->SetConversionType(3));
    s->HandleEvent(CEntityEvent(21, 0, 3, 0, 0));
    EXPECT_EQ(s->GetType(), 3);
    EXPECT_EQ(m_Sectors.m_Log, std::vector<std::string>{"end conversion 1 " + std::to_string(s->GetId()) + " 0"});
    EXPECT_TRUE(Has(m_Eco.m_Log, "amount 1 3 1"));
}

TEST_F(CarrierRoleTest, ARefusedConversionGivesTheOrderBackAndFreesTheCarrier)
{
    CSettler* s = Create(3, 3, 1, 1);
    IEntity* tool = Probe(EntityKind::PILE, 4, 3, LOG);
    s->SetLink(2, tool->GetId());
    s->HandleEvent(CEntityEvent(10, 0, 0, tool->GetId(), 0));
    ASSERT_GE(TicksUntil([&] { return Role(s).GetCarriedGood() == LOG; }), 0);
    // A type the settler cannot take: the change is refused.
    ASSERT_TRUE(s->GetRole()->SetConversionType(61));
    s->ClearStateFlags(SettlerFlag::SECTOR_LISTED);
    m_Eco.m_Log.clear();
    s->HandleEvent(CEntityEvent(20));
    EXPECT_EQ(s->GetType(), 1);
    ASSERT_EQ(s->GetRole()->GetRoleType(), 1);
    EXPECT_EQ(s->GetRole()->GetConversionType(), 0);
    EXPECT_EQ(Role(s).GetCarriedGood(), 0);
    EXPECT_EQ(DroppedAround(s->GetX(), s->GetY(), LOG), 1);
    EXPECT_EQ(m_Eco.m_Log, std::vector<std::string>{"free 1 1 " + std::to_string(s->GetId())});
}

TEST_F(CarrierRoleTest, ReleaseGivesBackEveryOrderTheSectorKeeps)
{
    const struct
    {
        int m_iType;
        const char* m_pExpected;
    } cases[] = {
        {2, "production 1 2 1"}, {3, "production 1 3 1"}, {46, "specialist 1 46 1"}, {47, "specialist 1 47 1"},
        {48, "specialist 1 48 1"}, {49, "specialist 1 49 1"}, {50, "specialist 1 50 1"},
        {29, "soldier order 1 0 1"}, {44, "soldier order 1 9 1"}, {45, nullptr},
    };
    for (const auto& c : cases)
    {
        m_Sectors.m_Log.clear();
        CSettler* s = Create(3, 3 + int(&c - cases) % 4, 1, 1);
        ASSERT_NE(s, nullptr);
        s->GetRole()->SetConversionType(c.m_iType);
        s->HandleEvent(CEntityEvent(9, 0, 0, 0, 0));
        // A soldier's conversion of the barracks ends with its order given back.
        const bool soldier = c.m_iType == 29 || c.m_iType == 44;
        if (soldier)
            EXPECT_EQ(m_Sectors.m_Log, (std::vector<std::string>{c.m_pExpected, "end conversion 1 " + std::to_string(s->GetId()) + " 0"}))
                << c.m_iType;
        else if (c.m_pExpected != nullptr)
            EXPECT_EQ(m_Sectors.m_Log, std::vector<std::string>{c.m_pExpected}) << c.m_iType;
        else
            EXPECT_TRUE(m_Sectors.m_Log.empty()) << c.m_iType;
        EXPECT_EQ(s->GetRole()->GetConversionType(), 0);
        m_pSettlers->KillSettler(s->GetId());
        Ticks(1);
    }
}

TEST_F(CarrierRoleTest, ReleasedOnForeignLandAtTheEndOfAPutItIsNotWalkedBack)
{
    m_Frames.m_iOverride = 8;
    CSettler* s = Create(14, 6, 1, 1);
    // Onto player 2's land, where the transport "began" one cell away.
    ASSERT_TRUE(m_pSettlers->PlaceSettlerNear(s->GetId(), 62, 6));
    s->GetRole()->SetTargetPos(*s, 0);
    ASSERT_TRUE(m_pSettlers->PlaceSettlerNear(s->GetId(), 60, 6));
    ASSERT_EQ(s->GetRole()->GetRoleType(), RoleKind::CARRIER);
    ASSERT_EQ(SettlerWorld::GetEcoSector(s->GetRole()->GetSavedPosition()), SettlerWorld::GetEcoSector(s->GetPosition()));
    IEntity* destination = Probe(EntityKind::PILE, 61, 6, LOG);
    s->SetLink(1, destination->GetId());
    // Straight into a put-down.
    const CJobList put = {CJobInfoMgr::MakePart(PUT_GOOD, 0, 255, 8, 8, 0, 0, 0, 124, true, false)};
    s->SetJobList(&put, CCarrierRole::LIST_TRANSPORT);
    ASSERT_EQ(s->GetRole()->GetTaskCode(), PUT_GOOD);
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetRoleType() == RoleKind::FLEE; }, 20), 0);
    EXPECT_EQ(s->GetActivity(), Activity::IDLE);
    EXPECT_EQ(s->GetRole()->GetTaskCode(), TaskCode::WAIT);
    // Fleeing west to its own land, never walked back east.
    Ticks(3);
    EXPECT_LE(s->GetX(), 60);
}

TEST_F(CarrierRoleTest, BoardingARecordingVehicle)
{
    CSettler* s = Create(3, 3, 1, 1);
    IEntity* ship = Probe(EntityKind::SHIP, 8, 3);
    m_Cargo.m_iBoarding = Pos(8, 2);
    // The vehicle takes no passengers without state bit 24 or 25.
    s->HandleEvent(CEntityEvent(24, 0, ship->GetId()));
    EXPECT_TRUE(s->HasStateFlags(0x2000));
    EXPECT_TRUE(m_Cargo.m_Log.empty());
    ship->SetStateFlags(0x2000000);
    s->HandleEvent(CEntityEvent(24, 0, ship->GetId()));
    EXPECT_EQ(m_Cargo.m_Log, std::vector<std::string>{"passenger " + std::to_string(ship->GetId()) + " " + std::to_string(s->GetId()) + " 0"});
    EXPECT_FALSE(s->HasStateFlags(0x2000));
    EXPECT_TRUE(Has(m_Session.m_Log, "ai 18 1 " + std::to_string(s->GetId()) + " 0"));
    EXPECT_EQ(s->GetRole()->GetTargetPosition(), Pos(8, 2));
    EXPECT_EQ(s->m_iJobValue, 61);  // the first of the type's lists: go there and check in
}

TEST_F(CarrierRoleTest, LeavingAVehicleCountsTheSettlerOnlyWhenItWasPlaced)
{
    CSettler* s = Create(3, 3, 1, 1);
    s->SetStateFlags(EntityFlag::OFF_MAP);
    s->ClearStateFlags(EntityFlag::VISIBLE);
    s->HandleEvent(CEntityEvent(25, 0, 0, Pos(200, 200), 0));  // no cell near it on the map
    EXPECT_TRUE(m_Sectors.m_Log.empty());
    EXPECT_FALSE(Has(m_Session.m_Log, "ai 21 1 " + std::to_string(s->GetId()) + " 0"));
    EXPECT_TRUE(s->HasStateFlags(EntityFlag::OFF_MAP));

    s->HandleEvent(CEntityEvent(25, 0, 0, Pos(6, 5), 0));
    EXPECT_EQ(m_Sectors.m_Log, std::vector<std::string>{"add 1 1 " + std::to_string(s->GetId())});
    EXPECT_TRUE(Has(m_Session.m_Log, "ai 21 1 " + std::to_string(s->GetId()) + " 0"));
    EXPECT_FALSE(s->HasStateFlags(EntityFlag::OFF_MAP));
    EXPECT_TRUE(s->HasStateFlags(EntityFlag::VISIBLE));
    EXPECT_EQ(s->GetPosition(), Pos(6, 5));
}

TEST_F(CarrierRoleTest, IdleAnimationAfterTheIdleLimit)
{
    CSettler* s = Create(3, 3, 1, 1);
    CCarrierRole& role = Role(s);
    const int limit = role.GetIdleLimit();
    ASSERT_GE(limit, 300);
    ASSERT_LT(limit, 600);
    ASSERT_GE(TicksUntil([&] { return role.GetIdleCount() == limit - 1; }, 3000), 0);
    EXPECT_EQ(s->m_iJobValue, 1);
    ASSERT_GE(TicksUntil([&] { return role.GetIdleCount() == 0; }, 10), 0);
    EXPECT_GE(s->m_iJobValue, 142);
    EXPECT_LE(s->m_iJobValue, 144);
    EXPECT_GE(role.GetIdleLimit(), 300);
    EXPECT_LT(role.GetIdleLimit(), 600);
}

TEST_F(CarrierRoleTest, StoredFormAndOlderVersions)
{
    CSettler* s = Create(3, 3, 1, 1);
    CCarrierRole& role = Role(s);
    role.SetLink(1, 11);
    role.SetLink(2, 12);
    role.SetLink(3, 13);
    role.SetLink(4, 14);
    role.SetConversionType(47);
    std::ostringstream out;
    role.Store(out);
    std::istringstream in(out.str());
    const std::unique_ptr<ISettlerRole> loaded = CSettlerMgr::LoadRole(in, RoleKind::CARRIER);
    std::ostringstream again;
    loaded->Store(again);
    EXPECT_EQ(again.str(), out.str());
    for (int kind = 0; kind <= 5; ++kind)
        EXPECT_EQ(loaded->GetLink(kind), kind == 0 || kind == 5 ? 0 : 10 + kind) << kind;
    EXPECT_EQ(loaded->GetConversionType(), 47);

    // The carrier's own part follows the base part: rewrite it as older
    // and newer versions store it.
    const auto own = [](std::vector<int> values) {
        std::string text;
        for (int v : values)
            text += " " + std::to_string(v) + " ";
        return text;
    };
    const std::string text = out.str();
    const std::string tail = own({3, 0, 47, 12, 11, 13, 14, 0, role.GetIdleLimit()});
    ASSERT_GT(text.size(), tail.size());
    ASSERT_EQ(text.substr(text.size() - tail.size()), tail);
    const std::string head = text.substr(0, text.size() - tail.size());
    const auto load = [&](const std::string& part) {
        std::istringstream stream(head + part);
        return CSettlerMgr::LoadRole(stream, RoleKind::CARRIER);
    };
    const std::unique_ptr<ISettlerRole> v1 = load(own({1, 0, 47, 12, 11}));
    auto* carrier = dynamic_cast<CCarrierRole*>(v1.get());
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->GetLink(1), 11);
    EXPECT_EQ(carrier->GetLink(3), 0);
    EXPECT_EQ(carrier->GetIdleLimit(), 0);
    EXPECT_EQ(load(own({2, 0, 47, 12, 11, 13, 14}))->GetLink(4), 14);
    EXPECT_THROW(load(own({4, 0, 47, 12, 11, 13, 14, 0, 300})), CKZInvalidMapException);
    EXPECT_THROW(load(own({0, 0, 47, 12, 11})), CKZInvalidMapException);
    // A carrier's stored form is not a builder's.
    std::istringstream wrong(text);
    EXPECT_THROW(CSettlerMgr::LoadRole(wrong, RoleKind::BUILDER), CKZInvalidMapException);
}
}  // namespace
