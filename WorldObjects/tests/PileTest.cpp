#include "BaseLib/GoodTypes.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldObjectsFixture.h"

#include "WorldCore/IGameScriptService.h"
#include "WorldObjects/Pile/PileRole.h"
#include "WorldObjects/Pile/TradePileRole.h"

namespace
{

class PileTest : public WorldObjectsFixture
{
protected:
    // Returns the new pile's id, or 0 when none could be made.
    int Create(int x, int y, int good, int amount, int kind)
    {
        return g_cPileMgr.CreatePile(x, y, good, amount, kind, 0, 0, 0, 0);
    }
    // The carrier enters the entity manager under the id it is given, which is how a pile finds it
    // again from the id in a request.
    CProbeCarrier* NewCarrier() { return new CProbeCarrier(m_pMgr->GetFreeEntityId()); }
};
}  // namespace

TEST_F(PileTest, AddGoodsKeepsRoomForWhatLiesAndWhatIsAnnounced)
{
    const int id = Create(10, 10, GOOD_LOG, 6, PileKind::STORAGE);
    CPile& pile = Pile(id);
    pile.RequestDelivery(NewCarrier()->GetId());
    // Of 8 places 6 are filled and 1 is promised to the announced delivery, so just 1 of the 5
    // goods fits. The sector counts the 7 that lie there, without the announced one.
    EXPECT_EQ(pile.AddGoods(5), 1);
    EXPECT_EQ(pile.GetAmount(), 7);
    EXPECT_EQ((m_Sectors.m_Goods[{Sector(10, 10), GOOD_LOG}]), 7);

    const int full = Create(12, 10, GOOD_LOG, 8, PileKind::STORAGE);
    // Taken after the creation, which reports goods of its own. Adding nothing must not reach the
    // sector at all, not even as a report of 0.
    const int adds = m_Sectors.m_iAdds;
    EXPECT_EQ(Pile(full).AddGoods(1), 0);
    EXPECT_EQ(Pile(full).AddGoods(0), 0);
    EXPECT_EQ(m_Sectors.m_iAdds, adds);
}

TEST_F(PileTest, FreeSpaceWeightNeverFallsBelowZero)
{
    struct SCase { int amount; int announced; int weight; };
    // The last two cases go past the 8 places, with 20 goods lying and with 7 lying plus 2
    // announced. Both must give 0 and not a negative weight.
    for (const SCase& c : {SCase{0, 0, 64000}, SCase{6, 1, 12000}, SCase{8, 0, 0}, SCase{20, 0, 0}, SCase{7, 2, 0}})
    {
        // Amount and announced count shift the cell, so the cases do not share one.
        CPile& pile = Pile(Create(10 + c.amount, 20 + c.announced, GOOD_LOG, c.amount, PileKind::STORAGE));
        for (int i = 0; i < c.announced; ++i)
            pile.RequestDelivery(NewCarrier()->GetId());
        EXPECT_EQ(pile.GetFreeSpaceWeight(), c.weight) << c.amount << " " << c.announced;
    }
}

TEST_F(PileTest, ReservationsUnlistAndCancellingRelists)
{
    CPile& pile = Pile(Create(10, 10, GOOD_LOG, 3, PileKind::STORAGE));
    ASSERT_TRUE(pile.IsListed());
    CProbeCarrier* carrier = NewCarrier();
    // Two of 3 goods are reserved and one stays free, which is enough to remain listed. The second
    // carrier takes that one and the pile leaves the list.
    ASSERT_TRUE(pile.RequestPickup(carrier->GetId(), 2, 2));
    EXPECT_TRUE(pile.IsListed());
    CProbeCarrier* second = NewCarrier();
    ASSERT_TRUE(pile.RequestPickup(second->GetId(), 1, 2));
    EXPECT_FALSE(pile.IsListed());
    // While the request stands, link 2 of the carrier names the pile; cancelling clears it.
    EXPECT_EQ(second->m_aiLinks[2], pile.GetId());
    pile.CancelRequest(second->GetId());
    EXPECT_TRUE(pile.IsListed());
    EXPECT_EQ(second->m_aiLinks[2], 0);
    EXPECT_EQ(pile.GetReserved(), 2);
    // Completing takes the 2 reserved goods away: 3 - 2 leaves 1, with nothing reserved.
    pile.CompleteRequest(carrier->GetId());
    EXPECT_EQ(pile.GetAmount(), 1);
    EXPECT_EQ(pile.GetReserved(), 0);
}

TEST_F(PileTest, ANinthRequestIsRefusedAndVoidedAtOnce)
{
    CPile& pile = Pile(Create(10, 10, GOOD_LOG, 8, PileKind::STORAGE));
    for (int i = 0; i < CPile::MAX_REQUESTS; ++i)
        ASSERT_TRUE(pile.RequestPickup(NewCarrier()->GetId(), 1, 2));
    CProbeCarrier* late = NewCarrier();
    // A refusal must leave reserved and announced amounts as they were and both carrier links at
    // 0, or the carrier would go on waiting for a pile that does not know it.
    EXPECT_FALSE(pile.RequestPickup(late->GetId(), 1, 2));
    EXPECT_FALSE(pile.RequestDelivery(late->GetId()));
    EXPECT_EQ(pile.GetRequestCount(), 8);
    EXPECT_EQ(pile.GetReserved(), 8);
    EXPECT_EQ(pile.GetAnnounced(), 0);
    EXPECT_EQ(late->m_aiLinks[2], 0);
    EXPECT_EQ(late->m_aiLinks[1], 0);
    // One event for each of the two refusals. No tick has run, so they reach the carrier directly.
    ASSERT_EQ(late->m_Events.size(), 2u);
    EXPECT_EQ(late->m_Events[0], CEntityEvent(9, 0, pile.GetId(), 0, 0));
}

TEST_F(PileTest, TranslateGoodForRaceForTheFourPeoples)
{
    struct SCase { int good; int race; int result; };
    // Race 0 turns mead into wine, race 1 wine into mead and race 2 wine into good 35. A good
    // without a counterpart stays as it is, and so do the goods tried with races 3, 4 and -1.
    const SCase cases[] = {
        {GOOD_MEAD, 0, GOOD_WINE}, {13, 0, 30}, {5, 0, 34}, {GOOD_WINE, 0, GOOD_WINE},
        {GOOD_WINE, 1, GOOD_MEAD}, {30, 1, 26}, {1, 1, 19}, {34, 1, 34},
        {GOOD_WINE, 2, 35}, {5, 2, 6}, {26, 2, 13}, {GOOD_LOG, 2, GOOD_LOG},
        {GOOD_WINE, 3, GOOD_WINE}, {GOOD_MEAD, 3, GOOD_MEAD}, {GOOD_WINE, 4, GOOD_WINE}, {GOOD_WINE, -1, GOOD_WINE},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(TranslateGoodForRace(c.good, c.race), c.result) << c.good << " race " << c.race;
}

TEST_F(PileTest, AnEnteringPileTakesTheGoodOfTheSectorsPeople)
{
    CPile& pile = Pile(Create(40, 10, GOOD_WINE, 2, PileKind::STORAGE));
    // The pile does not move; the sector passed in decides, and its people are Vikings.
    pile.EnterEcoSector(Sector(10, 10));
    EXPECT_EQ(pile.GetGood(), GOOD_MEAD);
}

TEST_F(PileTest, DroppingWineInVikingLandMakesOneHeapOfMead)
{
    g_cPileMgr.DropGoods(10, 10, GOOD_WINE, 20);
    const int id = g_WorldManager.GetPileAt(10, 10);
    ASSERT_NE(id, 0);
    EXPECT_EQ(Pile(id).GetGood(), GOOD_MEAD);
    // A dropped heap may exceed the 8 goods that AddGoods stops at, so 20 goods stay together.
    // Only the drawn frame is capped at MAX_AMOUNT.
    EXPECT_EQ(Pile(id).GetAmount(), 20);
    EXPECT_EQ(Pile(id).GetRoleKind(), PileKind::ANYWHERE);
    SGfxObjectInfo draw;
    int dx = 0;
    int dy = 0;
    Pile(id).GetDrawInfo(draw, dx, dy);
    EXPECT_EQ(draw.m_byFrame, CPile::MAX_AMOUNT);
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 1);
}

TEST_F(PileTest, DroppingNextToAPartlyFilledPileFillsItFirst)
{
    const int existing = Create(10, 10, GOOD_MEAD, 6, PileKind::ANYWHERE);
    // The wine becomes mead first and therefore matches the pile: 2 goods fill it from 6 to 8 and
    // the third starts a heap of its own.
    g_cPileMgr.DropGoods(10, 10, GOOD_WINE, 3);
    EXPECT_EQ(Pile(existing).GetAmount(), 8);
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 2);
    // The create cursor lags 50 entries behind: the new heap lies on the
    // first free spiral cell after the centre.
    int found = 0;
    // Searches the square around the drop point, so the test does not depend on which spiral cell
    // is chosen.
    for (int y = 5; y <= 15; ++y)
        for (int x = 5; x <= 15; ++x)
            if (const int id = g_WorldManager.GetPileAt(x, y); id && id != existing)
            {
                EXPECT_EQ(Pile(id).GetAmount(), 1);
                EXPECT_EQ(Pile(id).GetGood(), GOOD_MEAD);
                ++found;
            }
    EXPECT_EQ(found, 1);
}

TEST_F(PileTest, DroppedGoodsFollowThePeopleOfEachCell)
{
    // On the border the heap's cell decides: the Roman side keeps wine.
    g_cPileMgr.DropGoods(33, 10, GOOD_WINE, 4);
    EXPECT_EQ(Pile(g_WorldManager.GetPileAt(33, 10)).GetGood(), GOOD_WINE);
    g_cPileMgr.DropGoods(33, 20, GOOD_MEAD, 300);
    // One heap holds at most 255 goods, so it cannot take all 300.
    EXPECT_EQ(Pile(g_WorldManager.GetPileAt(33, 20)).GetAmount(), 255);
    EXPECT_EQ(Pile(g_WorldManager.GetPileAt(33, 20)).GetGood(), GOOD_WINE);
}

TEST_F(PileTest, ProductionPilesGoToStorageFromTwoFreeGoodsAndCountAtHalfDistance)
{
    const int one = Create(10, 10, GOOD_LOG, 1, PileKind::PRODUCTION);
    Ticks(32);
    // One free good is too few to be sent to storage; the second, added below, starts it.
    EXPECT_TRUE(m_Sectors.m_ToStorage.empty());
    Pile(one).AddGoods(1);
    // Two goods lie here but only the added one counts as produced, not the one the pile was
    // created with.
    EXPECT_EQ((m_Statistics.m_Produced[{VIKING, GOOD_LOG}]), 1);
    Ticks(32);
    ASSERT_FALSE(m_Sectors.m_ToStorage.empty());
    EXPECT_EQ(m_Sectors.m_ToStorage[0], one);

    const int storage = Create(20, 10, GOOD_LOG, 1, PileKind::STORAGE);
    // From (15, 10): the storage pile lies 5 away, the production pile 5 / 2 = 2.
    const int head = m_Sectors.GetFirstPileOfGood(Sector(10, 10), GOOD_LOG);
    // The pile listed last stands at the head, and the search walks on from there.
    EXPECT_EQ(head, storage);
    EXPECT_EQ(g_cPileMgr.FindNearestPile(head, 15, 10), one);
    // From (24, 10) the storage pile is 4 away and the production pile 14 / 2 = 7, so halving does
    // not always favour production.
    EXPECT_EQ(g_cPileMgr.FindNearestPile(head, 24, 10), storage);
}

TEST_F(PileTest, FindNearestPileSkipsReservedPilesAndStopsOnACircle)
{
    EXPECT_EQ(g_cPileMgr.FindNearestPile(0, 10, 10), 0);
    const int far = Create(20, 10, GOOD_LOG, 1, PileKind::STORAGE);
    const int near = Create(11, 10, GOOD_LOG, 1, PileKind::STORAGE);
    CPile& nearPile = Pile(near);
    // Its only good is reserved, which takes the pile off the list. It is 1 cell away and the
    // other 10, so the search would pick it if it ignored reservations.
    nearPile.AddReservations(1);
    EXPECT_FALSE(nearPile.IsListed());
    nearPile.SetPileLinks(0, far);  // still walked when a list names it
    EXPECT_EQ(g_cPileMgr.FindNearestPile(near, 10, 10), far);
    // Now each pile names the other as its next one. The walk must end by itself and still return
    // the pile with a free good.
    Pile(far).SetPileLinks(near, near);
    EXPECT_EQ(g_cPileMgr.FindNearestPile(near, 10, 10), far);
}

TEST_F(PileTest, AnAnyWherePileVanishesWhenEmpty)
{
    // An id comes back although the pile is already gone: with nothing in it, it vanishes during
    // creation and frees its count and its cell.
    EXPECT_NE(Create(10, 10, GOOD_LOG, 0, PileKind::ANYWHERE), 0);
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 0);
    EXPECT_EQ(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(10, 10)), 0);

    const int id = Create(12, 10, GOOD_LOG, 2, PileKind::ANYWHERE);
    CPile& pile = Pile(id);
    pile.TakeGoods(1);
    EXPECT_FALSE(pile.IsKilled());
    pile.TakeGoods(1);
    // The killed object can still be read here, but the manager no longer counts it.
    EXPECT_TRUE(pile.IsKilled());
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 0);
    // Deleting it again returns 0 and must not lower the count a second time.
    EXPECT_EQ(g_cPileMgr.DeletePile(id), 0);
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 0);
}

TEST_F(PileTest, ADeliveryPileAsksOnlyAfterItWasClosedAndWhileItHasRoom)
{
    CPile& pile = Pile(Create(10, 10, GOOD_LOG, 6, PileKind::DELIVER));
    Ticks(64);
    EXPECT_TRUE(m_Sectors.m_Needs.empty());
    // Event 8 starts the asking. The first need is there after 2 ticks; the second is still
    // missing 32 ticks after the post and present after 33.
    pile.PostEvent(CEntityEvent(8));
    Ticks(2);
    EXPECT_FALSE(pile.GetOfferFlag());
    EXPECT_EQ(m_Sectors.m_Needs.size(), 1u);
    Ticks(30);
    EXPECT_EQ(m_Sectors.m_Needs.size(), 1u);
    Ticks(1);
    EXPECT_EQ(m_Sectors.m_Needs.size(), 2u);
    // Two deliveries on top of 6 goods fill all 8 places, so the asking stops although the goods
    // have not arrived.
    pile.RequestDelivery(NewCarrier()->GetId());
    pile.RequestDelivery(NewCarrier()->GetId());
    Ticks(62);
    EXPECT_EQ(m_Sectors.m_Needs.size(), 2u);
}

TEST_F(PileTest, DeletePileNeedsALivePile)
{
    const int building = (new CProbeBuilding(m_pMgr->GetFreeEntityId()))->GetId();
    Create(10, 10, GOOD_LOG, 3, PileKind::STORAGE);
    // Id 0, an entity that is no pile and an id nobody holds all return 0. The building must
    // survive, so the type is checked before anything is killed.
    EXPECT_EQ(g_cPileMgr.DeletePile(0), 0);
    EXPECT_EQ(g_cPileMgr.DeletePile(building), 0);
    EXPECT_EQ(g_cPileMgr.DeletePile(65535), 0);
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 1);
    EXPECT_FALSE(m_pMgr->GetEntity(building)->IsKilled());
}

// An emptied storage-area pile stops offering and goes to its building,
// which makes it a free place; the pile registers no place itself. With a
// delivery announced, or as a marketplace's pile, nothing goes there.
TEST_F(PileTest, AStorageAreaPileThatEmptiesGoesToItsBuilding)
{
    const int building = (new CProbeBuilding(m_pMgr->GetFreeEntityId()))->GetId();
    // The building services look up type and sector by id, so both are set before the pile is
    // linked.
    m_Buildings.m_Types[building] = CTradePileRole::BUILDING_STORAGEAREA;
    m_Buildings.m_Sectors[building] = Sector(10, 10);
    CPile& pile = Pile(Create(10, 10, GOOD_LOG, 2, PileKind::TRADE));
    pile.SetLink(0, building);
    auto* role = dynamic_cast<CTradePileRole*>(pile.GetRole());
    ASSERT_NE(role, nullptr);
    role->SetState(pile, CTradePileRole::STORAGE_RESERVED);
    EXPECT_TRUE(pile.IsListed());
    // With a delivery under way the empty pile is still needed, and its building hears nothing.
    pile.AddAnnouncement();
    pile.TakeGoods(2);
    EXPECT_TRUE(m_Buildings.m_Calls.empty());
    // Turns the announcement into a real good, so the next TakeGoods empties a pile that expects
    // nothing more.
    pile.DeliverAnnouncedGoods(1);
    m_Buildings.m_Calls.clear();
    pile.TakeGoods(1);
    EXPECT_FALSE(pile.IsListed());
    EXPECT_EQ(m_Buildings.m_Calls,
              (std::vector<std::string>{"emptied " + std::to_string(building) + " " + std::to_string(pile.GetId())}));
    EXPECT_TRUE(m_Sectors.m_FreePlaces.empty());
    // The building decides: until it does, the pile keeps its good and state.
    EXPECT_EQ(pile.GetGood(), GOOD_LOG);
    EXPECT_EQ(role->GetState(), CTradePileRole::STORAGE_RESERVED);
    // Stands in for the building's decision: the place becomes free and its good 0.
    role->Release(pile);
    EXPECT_EQ(pile.GetGood(), 0);
    EXPECT_EQ(role->GetState(), CTradePileRole::FREE);
    EXPECT_EQ(role->GetPendingAmount(), 0);

    // A marketplace's pile becomes free by itself.
    m_Buildings.m_Types[building] = CTradePileRole::BUILDING_MARKETPLACE;
    // Releasing cleared the good, so it has to be set again before goods can lie here.
    role->SetGood(pile, GOOD_LOG);
    pile.AddGoods(1);
    role->SetState(pile, CTradePileRole::STORED);
    m_Buildings.m_Calls.clear();
    pile.TakeGoods(1);
    EXPECT_EQ(role->GetState(), CTradePileRole::FREE);
    EXPECT_EQ(pile.GetGood(), 0);
    // Other calls to the building are allowed; rfind from position 0 gives npos unless the text
    // begins with "emptied".
    for (const std::string& call : m_Buildings.m_Calls)
        EXPECT_EQ(call.rfind("emptied", 0), std::string::npos);
}

TEST_F(PileTest, LosingItsBuildingTurnsAPileIntoAnAnyWherePile)
{
    const int building = (new CProbeBuilding(m_pMgr->GetFreeEntityId()))->GetId();
    for (int kind : {PileKind::PRODUCTION, PileKind::TRADE})
    {
        CPile& pile = Pile(Create(10 + kind, 10, GOOD_LOG, 2, kind));
        pile.SetLink(0, building);
        // Setting link 0 to 0 is how a pile learns that its building is gone. The 2 goods stay and
        // are offered to everyone.
        pile.SetLink(0, 0);
        EXPECT_EQ(pile.GetRoleKind(), PileKind::ANYWHERE) << kind;
        EXPECT_TRUE(pile.IsListed()) << kind;
        EXPECT_EQ(pile.GetBuilding(), 0);
    }
}

namespace
{
// A role that replaces itself from inside its own callback and then reads
// its own state, as the roles' building callbacks do.
class CSelfReplacingRole : public IPileRole
{
public:
    // Static, because the role no longer exists when the test looks at the result.
    static inline int s_iAliveAfterReplace = 0;
    ~CSelfReplacingRole() override { m_iMarker = 0; }
    void OnBuildingUnlinked(CPile& pile, int) override
    {
        pile.ChangeRole(PileKind::STORAGE);
        // Reads a member after the replacement. A role that is still alive finds 77 here; its
        // destructor sets 0.
        s_iAliveAfterReplace = m_iMarker;
    }
    int m_iMarker = 77;
};
}  // namespace

TEST_F(PileTest, ARoleReplacedWhileItRunsLivesUntilItReturns)
{
    const int building = (new CProbeBuilding(m_pMgr->GetFreeEntityId()))->GetId();
    // Built directly, since CreatePile takes a kind number and could not supply this role. The
    // pile owns the role it is given.
    CPile* pile = new CPile(10, 10, GOOD_LOG, 2, std::make_unique<CSelfReplacingRole>(), m_pMgr->GetFreeEntityId(), 0, 0, 0, 0);
    pile->SetLink(0, building);
    pile->SetLink(0, 0);
    EXPECT_EQ(CSelfReplacingRole::s_iAliveAfterReplace, 77);
    EXPECT_EQ(pile->GetRoleKind(), PileKind::STORAGE);
}

TEST_F(PileTest, CreatePileStopsAtTheLimit)
{
    for (int i = 0; i < PileMgr::MAX_PILES; ++i)
        ASSERT_NE(Create(i % 64, (i / 64) % 64, GOOD_LOG, 1, PileKind::STORAGE), 0) << i;
    EXPECT_EQ(Create(1, 1, GOOD_LOG, 1, PileKind::STORAGE), 0);
    EXPECT_EQ(g_cPileMgr.GetPileCount(), PileMgr::MAX_PILES);
}

namespace
{
// Does nothing except occupy an entity id.
class CIdTaker : public IEntity
{
public:
    explicit CIdTaker(int id) : IEntity(id) {}
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
};
}  // namespace

TEST_F(PileTest, CreatePileGivesBackItsCountWithoutAnEntityId)
{
    Create(10, 10, GOOD_LOG, 1, PileKind::STORAGE);
    // Each new entity uses up the id just found, until no id above 0 is left.
    for (int id = m_pMgr->GetFreeEntityId(); id > 0; id = m_pMgr->GetFreeEntityId())
        new CIdTaker(id);
    // The pile limit is far from reached, but no id is free. The count must stay at 1 and the cell
    // empty, as if the call had never been made.
    EXPECT_EQ(Create(11, 10, GOOD_LOG, 1, PileKind::STORAGE), 0);
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 1);
    EXPECT_EQ(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(11, 10)), 0);
}

TEST(PileMgrDeathTest, AnUnknownRoleKindIsAnInternalError)
{
    // The call ends the process, so it runs in a child process whose exit code and error output
    // are compared.
    EXPECT_EXIT(PileMgr::CreatePileRole(PileKind::LAST + 1), testing::ExitedWithCode(3), "Internal Error \\(P0\\)");
}

TEST_F(PileTest, WithoutAnEconomyAPileListsNothingAndCountsNothing)
{
    // Both services are gone before the pile is created, because creation already reports to them.
    // The goods must still add up: 3 + 2 - 4 = 1.
    TScopedService<IEcoSectorService> none(nullptr);
    TScopedService<IStatistic> noStatistics(nullptr);
    CPile& pile = Pile(Create(10, 10, GOOD_LOG, 3, PileKind::STORAGE));
    EXPECT_FALSE(pile.IsListed());
    EXPECT_EQ(pile.AddGoods(2), 2);
    pile.TakeGoods(4);
    EXPECT_EQ(pile.GetAmount(), 1);
    EXPECT_TRUE(m_Sectors.m_Goods.empty());
    EXPECT_TRUE(m_Statistics.m_Stock.empty());
}

namespace
{
class CRecordingScripts : public IGameScriptService
{
public:
    int GetSubscriberCount(int eventId) override { return eventId == 17 ? m_iSubscribers : 0; }
    // Stores the event id first, then the arguments, so the length of an entry tells which
    // overload was called.
    void RaiseEvent(int eventId, int a, int b, int c) override { m_Raised.push_back({eventId, a, b, c}); }
    void RaiseEvent(int eventId, int a) override { m_Raised.push_back({eventId, a}); }
    int m_iSubscribers = 0;
    std::vector<std::vector<int>> m_Raised;
};
}  // namespace

TEST_F(PileTest, ATradePileReportsToItsBuildingAndItsScripts)
{
    CRecordingScripts scripts;
    TScopedService<IGameScriptService> slot(&scripts);
    const int market = (new CProbeBuilding(m_pMgr->GetFreeEntityId()))->GetId();
    m_Buildings.m_Types[market] = CTradePileRole::BUILDING_MARKETPLACE;
    CPile& pile = Pile(Create(10, 10, GOOD_LOG, 1, PileKind::TRADE));
    pile.SetLink(0, market);
    auto& role = static_cast<CTradePileRole&>(*pile.GetRole());
    role.SetState(pile, CTradePileRole::STORED);
    // Without subscribers no event is raised at all. With one, event 17 carries the building's
    // type, the good and the amount added.
    pile.AddGoods(1);
    EXPECT_TRUE(scripts.m_Raised.empty());
    scripts.m_iSubscribers = 1;
    pile.AddGoods(1);
    EXPECT_EQ(scripts.m_Raised, (std::vector<std::vector<int>>{{17, CTradePileRole::BUILDING_MARKETPLACE, GOOD_LOG, 1}}));

    // The good it already has and a good past 37 are both turned down, without telling the
    // building.
    EXPECT_FALSE(pile.SetGoodByRole(GOOD_LOG));
    EXPECT_FALSE(pile.SetGoodByRole(38));
    EXPECT_TRUE(m_Buildings.m_Calls.empty());
    EXPECT_TRUE(pile.SetGoodByRole(GOOD_WINE));
    // The building is told the old and the new good. The stock moves along: 3 goods leave the
    // sector's logs and join its wine.
    EXPECT_EQ(m_Buildings.m_Calls, (std::vector<std::string>{"trading good 22 37"}));
    EXPECT_EQ(pile.GetGood(), GOOD_WINE);
    EXPECT_EQ((m_Sectors.m_Goods[{Sector(10, 10), GOOD_LOG}]), 0);
    EXPECT_EQ((m_Sectors.m_Goods[{Sector(10, 10), GOOD_WINE}]), 3);

    role.SetState(pile, CTradePileRole::GIVING);
    // With the pile passed, a GIVING role grants no more than its 3 goods in total: 2, then 1,
    // then 0. Without a pile there is no such bound.
    EXPECT_EQ(role.AddTakenAmount(2, &pile), 2);
    EXPECT_EQ(role.AddTakenAmount(2, &pile), 1);
    EXPECT_EQ(role.AddTakenAmount(2, &pile), 0);
    EXPECT_EQ(role.AddTakenAmount(2, nullptr), 2);
}

TEST_F(PileTest, ADeliveryPileOffersWhileItsBuildingHasStopped)
{
    CPile& pile = Pile(Create(10, 10, GOOD_LOG, 2, PileKind::DELIVER));
    EXPECT_FALSE(pile.IsListed());
    // Event 7 makes the pile offer its goods and event 8 ends that. The ticks let the posted event
    // arrive.
    pile.PostEvent(CEntityEvent(7));
    Ticks(2);
    EXPECT_TRUE(pile.IsListed());
    CProbeCarrier* carrier = NewCarrier();
    pile.RequestPickup(carrier->GetId(), 1, 2);
    pile.PostEvent(CEntityEvent(8));
    Ticks(2);
    EXPECT_FALSE(pile.IsListed());
    // Ending the offer also voids the open pickup: the reservation is released, the carrier gets
    // event 9 with the pile's id, and its link is cleared.
    EXPECT_EQ(pile.GetReserved(), 0);
    ASSERT_EQ(carrier->m_Events.size(), 1u);
    EXPECT_EQ(carrier->m_Events[0], CEntityEvent(9, 0, pile.GetId(), 0, 0));
    EXPECT_EQ(carrier->m_aiLinks[2], 0);
}
