/*
 * Tests the trading building role on a marketplace that is placed anew for each test. Two sets of
 * books have to agree throughout: the amounts per good in the role, and the state, pending and
 * taken amounts on its piles. The tests set amounts or lay goods directly, call one step of the
 * role by hand and read both sides back, without running the clock. The fixture's sector has stock
 * of every good, so what is collected depends on amounts and piles until a test takes the stock
 * away. Transports and partner trade are tried with a scripted ship and a second marketplace, the
 * stream with hand-written text of its four versions.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/BuildingWorldServices.h"
#include "Units/Building/ITradeTransports.h"
#include "Units/Building/InternationalTrader.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "Units/Building/tests/RoleStreamFields.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldObjects/Pile/TradePileRole.h"

namespace
{
constexpr int MARKETPLACE = 33;
constexpr int BOARD = 7;
constexpr int STONE = 32;
constexpr int MARKET_PILES = 4;  // the marketplace's pile list in the bundled data

// Every sector holds every good somewhere.
class CStockedSector : public CRecordingSector
{
public:
    // The same pile id answers for every good and every sector above 0, so setting m_iFirstPile to
    // 0 empties all sectors at once.
    int GetFirstPileOfGood(int sector, int) override { return sector > 0 ? m_iFirstPile : 0; }
    int m_iFirstPile = 1;
};

class TradingBuildingRoleTest : public BuildingTestFixture
{
protected:
    void SetUp() override
    {
        BuildingTestFixture::SetUp();
        // Goes in after the base SetUp so that it takes the slot over from the base's m_Sector for
        // the whole test.
        TServiceSlot<IEcoSectorService>::Install(&m_Stocked);
        m_Towers.m_pBuildings = &GetBuildingWorldServices();
        m_iMarket = GetBuildingMgr().AddBuilding(CX - 8, CY, 1, MARKETPLACE, false);
    }
    void TearDown() override
    {
        BuildingTestFixture::TearDown();
        // The base is torn down with m_Stocked still in place. Then m_Sector goes back into the
        // slot, which would otherwise keep pointing at a member that dies with this test object.
        TServiceSlot<IEcoSectorService>::Install(&m_Sector);
    }

    // Market(), Role() and Pile() look their object up again at each call and dereference it
    // unchecked, so they may be used only while the marketplace stands.
    CBuilding& Market() { return *GetBuilding(m_iMarket); }
    CTradingBuildingRole& Role() { return *CTradingBuildingRole::Of(m_iMarket); }
    // i is the place in the role's pile list, 0 to MARKET_PILES - 1, and not a pile id.
    CPile& Pile(int i) { return *PileMgr::GetPile(Role().GetPiles()[size_t(i)]); }
    // The cast is unchecked: it holds only for piles that carry a trade pile role, as those of a
    // trading building do.
    static CTradePileRole& TradeRole(CPile& pile) { return *static_cast<CTradePileRole*>(pile.GetRole()); }
    static int State(CPile& pile) { return TradeRole(pile).GetState(); }

    // Puts goods of the good on the pile in the state, as trade leaves them.
    void Lay(int i, int good, int amount, int state)
    {
        CPile& pile = Pile(i);
        // The good is set first, since a change of good makes a pile give up its pending goods,
        // and the goods are added last, to a pile that already has its good and state. An amount
        // of 0 leaves a pile that is assigned but empty.
        TradeRole(pile).SetGood(pile, good);
        TradeRole(pile).SetState(pile, state);
        pile.AddGoods(amount);
    }

    CStockedSector m_Stocked;
    int m_iMarket = 0;
};

TEST_F(TradingBuildingRoleTest, TheMarketplaceGetsItsPilesEmptyAndTheTradingKind)
{
    ASSERT_NE(CTradingBuildingRole::Of(m_iMarket), nullptr);
    EXPECT_EQ(Role().GetRoleKind(), CTradingBuildingRole::KIND);
    ASSERT_EQ(Role().GetPiles().size(), size_t(MARKET_PILES));
    for (int i = 0; i < MARKET_PILES; ++i)
    {
        EXPECT_EQ(Pile(i).GetGood(), 0);
        EXPECT_EQ(Pile(i).GetBuilding(), m_iMarket);
        EXPECT_EQ(State(Pile(i)), CTradePileRole::FREE);
    }
    EXPECT_EQ(Role().GetFreePileCount(), MARKET_PILES);
    // A free pile counts as room for any good: 4 piles of 8 give 32.
    EXPECT_EQ(Role().GetFreeSpaceForGood(BOARD), 8 * MARKET_PILES);
}

TEST_F(TradingBuildingRoleTest, TradeAmountsFollowTheResultRules)
{
    struct SCase
    {
        std::vector<int> changes;
        int amount;
        bool traded;
    };
    // The changes of a case are applied one after the other: 30 and -10 give 20, while 60 and 60
    // give 120, which is read back as 100. A change of 0 does not keep the amount but ends the
    // trade, so 40 and 0 give 0. Clamping comes before the adding, as 50 + INT_MAX would overflow
    // an int.
    const SCase cases[] = {
        {{60, 60}, 100, true},       // a sum above 100 is without limit
        {{5, -10}, 0, false},        // below 0 ends the good's trade
        {{30, -10}, 20, true},
        {{100, -1}, 99, true},
        {{40, 0}, 0, false},
        {{INT_MAX}, 100, true},      // forged changes are clamped first
        {{50, INT_MAX}, 100, true},
        {{30, INT_MIN}, 0, false},
        {{-5}, 0, false},
    };
    for (const SCase& c : cases)
    {
        CTradingBuildingRole& role = Role();
        // The cases share one role. A change of 0 ends the good's trade, so each case starts from
        // amount 0 without flags.
        role.SetTradeAmount(Market(), BOARD, 0);
        for (int change : c.changes)
            role.SetTradeAmount(Market(), BOARD, change);
        SCOPED_TRACE(c.changes.front());
        EXPECT_EQ(role.GetCollect(BOARD), c.amount);
        // One change moves both directions: the amount to send always has to match the amount to
        // collect here.
        EXPECT_EQ(role.GetSend(BOARD), c.amount);
        EXPECT_EQ((role.GetTradeFlags(BOARD) & CTradingBuildingRole::OWN_TRADE) != 0, c.traded);
    }
    // Goods outside 0..37 change nothing.
    Role().SetTradeAmount(Market(), 38, 10);
    Role().SetTradeAmount(Market(), -1, 10);
    EXPECT_EQ(Role().GetCollect(38), 0);
    // 37 is the last valid good; its flags must still be 0, so the 38 above was not taken for it.
    EXPECT_EQ(Role().GetTradeFlags(37), 0);
}

TEST_F(TradingBuildingRoleTest, OfferStatesCycleAndTheThirdStepGivesTheGoodBack)
{
    // The offer state goes round in three steps: none, ACCEPTED, OFFERED and back to none.
    Role().CycleOfferState(STONE);
    EXPECT_EQ(Role().GetOfferState(STONE), CTradingBuildingRole::ACCEPTED);
    Role().CycleOfferState(STONE);
    EXPECT_EQ(Role().GetOfferState(STONE), CTradingBuildingRole::OFFERED);
    // A refill sets both foreign amounts to 16, the content of two piles of 8.
    Role().RefillForeignLoad(STONE);
    EXPECT_EQ(Role().GetForeignCollect(STONE), 16);
    EXPECT_EQ(Role().GetForeignSend(STONE), 16);
    // Goods on a pile in this state count as ready for the partner, so the 5 laid here are the 5
    // reported.
    Lay(0, STONE, 5, CTradePileRole::COLLECTING_SECOND);
    EXPECT_EQ(Role().GetForeignReadyAmount(STONE), 5);

    // Leaving OFFERED has to undo everything the offer held: the flags, both foreign amounts and
    // the pile's state. The 5 stones stay on the pile, which is merely STORED now.
    Role().CycleOfferState(STONE);
    EXPECT_EQ(Role().GetTradeFlags(STONE), 0);
    EXPECT_EQ(State(Pile(0)), CTradePileRole::STORED);
    EXPECT_EQ(TradeRole(Pile(0)).GetPendingAmount(), 0);
    EXPECT_EQ(Role().GetForeignCollect(STONE), 0);
    EXPECT_EQ(Role().GetForeignSend(STONE), 0);
}

TEST_F(TradingBuildingRoleTest, AtMostThreePilesCollectOneGoodForTheOwnTrade)
{
    // Enough for all four piles, so that only the limit of three piles per good can stop the
    // collecting.
    Role().SetTradeAmount(Market(), BOARD, 100);
    Role().CollectGood(Market(), BOARD);
    int collecting = 0;
    for (int i = 0; i < MARKET_PILES; ++i)
        if (State(Pile(i)) == CTradePileRole::COLLECTING)
        {
            ++collecting;
            EXPECT_EQ(Pile(i).GetGood(), BOARD);
            EXPECT_EQ(TradeRole(Pile(i)).GetPendingAmount(), 8);
        }
    EXPECT_EQ(collecting, 3);
    // Three piles waiting for 8 boards each.
    EXPECT_EQ(Role().GetPendingAmount(BOARD, false), 24);
    // The 24 pending boards are not taken off an amount of 100.
    EXPECT_EQ(Role().GetCollect(BOARD), 100);
    // Again: the piles are full of pending goods, nothing more is asked.
    Role().CollectGood(Market(), BOARD);
    EXPECT_EQ(Role().GetPendingAmount(BOARD, false), 24);
    EXPECT_EQ(Role().GetFreePileCount(), 1);
}

TEST_F(TradingBuildingRoleTest, ALimitedAmountAsksOnlyForWhatIsNeededAndCountsDeliveries)
{
    Role().SetTradeAmount(Market(), BOARD, 10);
    Role().CollectGood(Market(), BOARD);
    // Ten boards do not fit on one pile of 8, so two piles share them and no more than 10 are
    // asked for.
    EXPECT_EQ(Role().GetPendingAmount(BOARD, false), 10);
    EXPECT_EQ(Role().CountCollectingPiles(), 2);
    // Twelve deliveries against an amount of 10, to press the count against its lower bound.
    for (int i = 0; i < 12; ++i)
        Role().OnGoodDelivered(BOARD);
    EXPECT_EQ(Role().GetCollect(BOARD), 0);  // never below 0
    // A sector without the good gives no free pile the good.
    Role().SetTradeAmount(Market(), STONE, 5);
    // Taken away after stone got its amount, so the good is wanted and only the missing stock can
    // keep the piles from collecting it.
    m_Stocked.m_iFirstPile = 0;
    Role().CollectGood(Market(), STONE);
    EXPECT_EQ(Role().GetPendingAmount(STONE, false), 0);
}

TEST_F(TradingBuildingRoleTest, APileChangingItsGoodReturnsItsPendingGoods)
{
    Role().SetTradeAmount(Market(), BOARD, 20);
    Role().CollectGood(Market(), BOARD);
    ASSERT_EQ(Role().GetPendingAmount(BOARD, false), 20);
    // Both numbers are read before the change, because SetGood clears the pending amount and books
    // it back to the role.
    const int before = Role().GetCollect(BOARD);
    CPile& pile = Pile(0);
    ASSERT_EQ(pile.GetGood(), BOARD);
    const int pending = TradeRole(pile).GetPendingAmount();
    // What the pile was still waiting for will not come to it any more. The role must get that
    // amount back as still to collect, or those boards would never be asked for again.
    TradeRole(pile).SetGood(pile, STONE);
    EXPECT_EQ(TradeRole(pile).GetPendingAmount(), 0);
    EXPECT_EQ(Role().GetCollect(BOARD), before + pending);
}

TEST_F(TradingBuildingRoleTest, UpkeepFreesEmptyPilesAndHandsBackStrayGoods)
{
    Lay(0, BOARD, 0, CTradePileRole::STORED);
    Lay(1, STONE, 3, CTradePileRole::COLLECTING);  // no good to send: goes back to the sector
    // One call settles both cases: the empty pile loses its good and becomes FREE, while the pile
    // that collects a good without any amount keeps its 3 stones and becomes STORED.
    Role().UpkeepPiles(Market());
    EXPECT_EQ(State(Pile(0)), CTradePileRole::FREE);
    EXPECT_EQ(Pile(0).GetGood(), 0);
    EXPECT_EQ(State(Pile(1)), CTradePileRole::STORED);
}

TEST_F(TradingBuildingRoleTest, TransportsAreBookedByIdAndKind)
{
    CTradingBuildingRole& role = Role();
    // A booking is identified by id and kind together. The same pair is refused even with another
    // flag, while id 40 may be booked again as kind 1.
    EXPECT_TRUE(role.RegisterTransport(40, 2, false));
    EXPECT_FALSE(role.RegisterTransport(40, 2, true));
    EXPECT_TRUE(role.RegisterTransport(40, 1, true));
    EXPECT_TRUE(role.RegisterTransport(41, 2, true));
    // Counted by kind and flag: of kind 2, transport 40 was booked with false and 41 with true,
    // which gives one each.
    EXPECT_EQ(role.CountTransports(2, false), 1);
    EXPECT_EQ(role.CountTransports(2, true), 1);
    EXPECT_TRUE(role.UnregisterTransport(40, 2));
    EXPECT_FALSE(role.UnregisterTransport(40, 2));
    // Removing transport 40 of kind 2 must leave both neighbours alone, the one with the same id
    // and the one with the same kind.
    EXPECT_TRUE(role.IsTransportRegistered(40, 1));
    EXPECT_TRUE(role.IsTransportRegistered(41, 2));

    // A killed transport clears the slots of its kind that hold its id.
    for (int kind = 1; kind <= 3; ++kind)
    {
        SCOPED_TRACE(kind);
        for (int other = 1; other <= 3; ++other)
        {
            // All slots hold the same id, so only the kind can decide which of them are cleared.
            role.SetLoading(other, 40);
            role.SetUnloading(other, 40);
        }
        role.OnTransportKilled(40, kind);
        for (int other = 1; other <= 3; ++other)
        {
            EXPECT_EQ(role.GetLoading(other), other == kind ? 0 : 40);
            EXPECT_EQ(role.GetUnloading(other), other == kind ? 0 : 40);
        }
        // The other half of the rule: a slot of the right kind that holds another id, 41, survives
        // the report about 40.
        role.SetLoading(kind, 41);
        role.OnTransportKilled(40, kind);
        EXPECT_EQ(role.GetLoading(kind), 41);
    }
    // This booking ended with the report for kind 1 in the first round, so a killed transport
    // loses its booking as well as its slots.
    EXPECT_FALSE(role.IsTransportRegistered(40, 1));
}

// The role's own part of a stream: the version, then the fields.
std::string OwnPart(int version, int destination, int partner, const std::string& transports, int arrayCount = 38)
{
    std::ostringstream s;
    // Writes one array as a leading 1, the number of values and the values, of which only the
    // first differs from 0: array(30) gives "1 38 30 0 0" and so on, 40 tokens in all.
    const auto array = [&](int first) {
        s << "1 " << arrayCount << " ";
        for (int i = 0; i < arrayCount; ++i)
            s << (i == 0 ? first : 0) << " ";
    };
    s << version << " " << destination << " ";
    // Each array gets its own first value, so a load that mixes them up is noticed: 30 comes back
    // as the amount to collect of good 0, 20 as the amount to send, 2 as the trade flags.
    array(30);
    array(20);
    s << "1 1 1 1 1 1 1 1 ";
    array(2);
    // A count and then the ids: two piles, 11 and 12.
    s << "2 11 12 ";
    s << "0 5 1 0 0 0 0 0 0 0 0 0 0 ";
    // Handed in as text because an entry grows with the version: "1 44 2 " is one transport with
    // id and kind, and from version 3 on a flag follows, as in "1 44 2 1 ".
    s << transports;
    if (version >= 2)
        s << partner << " ";
    // The foreign amounts to collect and to send, which older versions lack and load as 0.
    if (version >= 3)
    {
        array(7);
        array(9);
    }
    if (version >= 4)
        s << "3 ";
    return s.str();
}

// Every field of a marketplace's stream comes back from a load or its
// changed value is refused.
TEST_F(TradingBuildingRoleTest, EveryStoredFieldComesBackOrIsRefused)
{
    CPersistOutStream out;
    Role().Store(out);
    // The own part is counted from the end. Version and destination are 2 tokens, five arrays of
    // 40 are 200, then come 8 single values, the pile count, 13 more values, the transport count,
    // the partner and the ship count: 227 without any transport, plus one id for each pile.
    const size_t own = RoleStreamFields::Split(out.str()).size() - (227 + MARKET_PILES);
    // Index 0 is the class id and own the version of the role's part; the empty list says that no
    // other field was lost.
    EXPECT_EQ(RoleStreamFields::FieldsThatDoNotComeBack(Role(), HouseKind::TRADE, Market(), {0, own}),
              std::vector<std::string>{});
}

TEST_F(TradingBuildingRoleTest, TheStreamReadsVersionsOneToFour)
{
    CPersistOutStream out;
    Role().Store(out);
    std::istringstream split(out.str());
    std::vector<std::string> tokens;
    for (std::string t; split >> t;)
        tokens.push_back(t);
    const size_t own = 227 + MARKET_PILES;
    ASSERT_GT(tokens.size(), own + 1);
    // Proves the count of 227 plus the piles: if it were off, this token would not be the version.
    EXPECT_EQ(tokens[tokens.size() - own], "4");
    std::string base;
    // Starts at 1 because the constructor expects the class id to have been read already, and
    // stops right before the own part, which each case supplies itself.
    for (size_t i = 1; i + own < tokens.size(); ++i)
        base += tokens[i] + " ";
    const auto load = [&](const std::string& part) {
        CPersistInStream in(base + part);
        return CTradingBuildingRole(in);
    };

    // Version 1 has neither partner, transport flag nor ship count; they load as 0, false and 0.
    const CTradingBuildingRole v1 = load(OwnPart(1, 9, 0, "1 44 2 "));
    EXPECT_EQ(v1.GetDestination(), 9);
    EXPECT_EQ(v1.GetPartner(), 0);
    EXPECT_EQ(v1.GetCollect(0), 30);
    EXPECT_EQ(v1.GetSend(0), 20);
    EXPECT_EQ(v1.GetTradeFlags(0), 2);
    EXPECT_EQ(v1.GetPiles(), (std::vector<uint16_t>{11, 12}));
    EXPECT_EQ(v1.GetTransports(), (std::vector<STradeTransport>{{44, 2, false}}));
    EXPECT_EQ(v1.GetShipCount(), 0);

    const CTradingBuildingRole v2 = load(OwnPart(2, 9, 17, "1 44 2 "));
    EXPECT_EQ(v2.GetPartner(), 17);
    EXPECT_EQ(v2.GetForeignCollect(0), 0);
    EXPECT_EQ(v2.GetForeignSend(0), 0);

    // From here on the fourth token of the transport text is its flag, so the same transport 44
    // now loads with true.
    const CTradingBuildingRole v3 = load(OwnPart(3, 9, 17, "1 44 2 1 "));
    EXPECT_EQ(v3.GetTransports(), (std::vector<STradeTransport>{{44, 2, true}}));
    EXPECT_EQ(v3.GetForeignCollect(0), 7);
    EXPECT_EQ(v3.GetForeignSend(0), 9);

    const CTradingBuildingRole v4 = load(OwnPart(4, 9, 17, "0 "));
    EXPECT_EQ(v4.GetShipCount(), 3);
    // Longer arrays keep their first 38 values, shorter ones fill what they have.
    EXPECT_EQ(load(OwnPart(4, 9, 17, "0 ", 40)).GetCollect(0), 30);
    // Only goods 0 to 4 have a value in this stream; good 0 is one of them and keeps its 20.
    EXPECT_EQ(load(OwnPart(4, 9, 17, "0 ", 5)).GetSend(0), 20);

    // 5 and 0 are the nearest versions on either side of the four that load.
    EXPECT_THROW(load(OwnPart(5, 9, 17, "0 ")), CKZInvalidMapException);
    EXPECT_THROW(load(OwnPart(0, 9, 17, "0 ")), CKZInvalidMapException);

    // Stored again, a loaded role writes the same text.
    CPersistOutStream again;
    // The comparison is between two stored texts, not with the hand-written one, so it holds
    // however Store lays out its values.
    load(OwnPart(4, 9, 17, "1 44 2 1 ")).Store(again);
    CPersistInStream in(again.str());
    ReadUInt32(in);  // the class id, read by the building's loader
    CPersistOutStream twice;
    CTradingBuildingRole(in).Store(twice);
    EXPECT_EQ(twice.str(), again.str());
}
}  // namespace

namespace
{
// The dialog shows the piles holding goods at their places; the export bar
// the goods to send of the goods traded to the destination only.
TEST_F(TradingBuildingRoleTest, DialogAndExportBarRecords)
{
    // Laid on the second pile on purpose: the record must keep the places, with entry 0 empty and
    // entry 1 showing the stone.
    Lay(1, STONE, 5, CTradePileRole::STORED);
    Role().FillDialogInfo(Market(), true);
    ASSERT_EQ(m_Dialogs.m_Ports.size(), 1u);
    const auto& [record, refresh] = m_Dialogs.m_Ports.back();
    EXPECT_TRUE(refresh);
    EXPECT_EQ(record.m_iKind, CPortInfo::KIND);
    EXPECT_EQ(record.m_byBuildingType, MARKETPLACE);
    EXPECT_EQ(record.m_byOccupied, 0);  // a marketplace shows no worker
    EXPECT_EQ(record.m_byStopButton, 1);
    EXPECT_EQ(record.m_aPiles[0].m_byGood, 0);
    EXPECT_EQ(record.m_aPiles[1].m_byGood, STONE);
    EXPECT_EQ(record.m_aPiles[1].m_byAmount, 5);

    Role().SetTradeAmount(Market(), BOARD, 12);
    Role().SetTradeAmount(Market(), STONE, 7);
    // 7 - 8 is below 0 and ends the trade in stone, so the bar must show 0 for it while boards
    // show their 12.
    Role().SetTradeAmount(Market(), STONE, -8);
    CPortGoodsOutBarInfo bar;
    Role().FillGoodsOutBarInfo(bar, true);
    ASSERT_EQ(m_Dialogs.m_OutBars.size(), 1u);
    EXPECT_TRUE(m_Dialogs.m_OutBars.back().second);
    EXPECT_EQ(bar.m_iKind, CPortGoodsOutBarInfo::KIND);
    EXPECT_EQ(bar.m_abyGoods[BOARD], 12);
    EXPECT_EQ(bar.m_abyGoods[STONE], 0);
}
}  // namespace

namespace
{
// Arrivals fill at most one pile per call: own goods first a pile of the
// good with room, else an empty free one; partner goods only a pile kept
// for them or a collecting one that waits for nothing.
TEST_F(TradingBuildingRoleTest, ArrivedGoodsFillOnePilePerCall)
{
    // Pile 0 has room for 3 more boards, so 24 arriving leave 21. The return value is always what
    // found no place.
    Lay(0, BOARD, 5, CTradePileRole::STORED);
    EXPECT_EQ(Role().StoreArrivedGoods(BOARD, 24, false), 21);
    EXPECT_EQ(Pile(0).GetAmount(), 8);
    // Pile 0 is full now, so the empty pile 1 takes 8 and 13 are left, although piles 2 and 3 are
    // still free: one pile per call.
    EXPECT_EQ(Role().StoreArrivedGoods(BOARD, 21, false), 13);
    EXPECT_EQ(Pile(1).GetGood(), BOARD);
    EXPECT_EQ(State(Pile(1)), CTradePileRole::STORED);
    // A good outside 0 to 37 is handed back whole.
    EXPECT_EQ(Role().StoreArrivedGoods(38, 4, false), 4);

    Role().SetPartner(m_iMarket);  // any partner: free piles are kept for own trade
    Lay(2, STONE, 0, CTradePileRole::COLLECTING);
    // A pile still waiting for 3 goods has promised its room to them and must not take the
    // partner's.
    TradeRole(Pile(2)).SetPendingAmount(3);
    EXPECT_EQ(Role().StoreArrivedGoods(STONE, 6, true), 6);  // the free and the waiting pile refuse
    TradeRole(Pile(2)).SetPendingAmount(0);
    EXPECT_EQ(Role().StoreArrivedGoods(STONE, 6, true), 0);
    EXPECT_EQ(Pile(2).GetAmount(), 6);
    // Pile 3 is now kept for the partner, without a good of its own yet.
    Lay(3, 0, 0, CTradePileRole::INCOMING);
    // The kept pile goes first and takes 8 of the 10. The other 2 are returned although pile 2 has
    // room for exactly 2 more stones.
    EXPECT_EQ(Role().StoreArrivedGoods(STONE, 10, true), 2);
    EXPECT_EQ(Pile(3).GetAmount(), 8);
}

// A removed building ends the partner trade on both sides.
TEST_F(TradingBuildingRoleTest, RemovingABuildingEndsThePartnerTradeOnBothSides)
{
    const int other = GetBuildingMgr().AddBuilding(CX + 8, CY, 1, MARKETPLACE, false);
    CTradingBuildingRole& partner = *CTradingBuildingRole::Of(other);
    // Each role holds its own link, so the partnership is set up on both sides.
    Role().SetPartner(other);
    partner.SetPartner(m_iMarket);
    CPile& booked = *PileMgr::GetPile(partner.GetPiles()[0]);
    TradeRole(booked).SetState(booked, CTradePileRole::INCOMING);
    // Only the role is told of the removal; the marketplace itself still stands, so both roles can
    // be asked afterwards.
    Role().OnRemove(Market());
    EXPECT_EQ(Role().GetPartner(), 0);
    EXPECT_EQ(partner.GetPartner(), 0);
    // A pile kept for goods that will no longer come must be usable again.
    EXPECT_EQ(State(booked), CTradePileRole::FREE);
}
}  // namespace

namespace
{
// A foreign transport ship of 24 boards; while it gives up its goods it
// asks its building for a trade step, as a transport reporting back would.
class CReportingShip final : public ITradeTransports
{
public:
    bool Exists(int id, int kind) override
    {
        // Counts how often the ship is looked up successfully, and notes any lookup made while
        // TakeGood is still asking for a step, which would mean that a step runs inside another.
        m_iExists += id == ID && kind == 1;
        m_bReentered |= m_iDepth > 0;
        return id == ID && kind == 1;
    }
    int GetOwner(int, int) override { return 2; }
    int GetTradeState(int, int) override { return m_iState; }
    void SetTradeState(int, int, int state) override { m_iState = state; }
    bool IsInternational(int, int) override { return true; }
    int GetGoodAmount(int, int, int good) override { return good == BOARD ? m_iBoards : 0; }
    // Returns what the ship could not give, not what it gave: 24 asked of 24 boards gives 0, and
    // any other good returns the full amount. The boards are off the ship before the step is asked
    // for, so their number is already right if that step looks.
    int TakeGood(int, int, int good, int amount) override
    {
        if (good != BOARD)
            return amount;
        const int taken = std::min(amount, m_iBoards);
        m_iBoards -= taken;
        ++m_iDepth;
        m_pRole->TradeStep(*m_pBuilding);
        --m_iDepth;
        return amount - taken;
    }
    void CancelNext(int, int) override {}
    void SwitchToNext(int, int) override {}
    void StopTrading(int, int) override {}

    static constexpr int ID = 501;
    CTradingBuildingRole* m_pRole = nullptr;
    CBuilding* m_pBuilding = nullptr;
    int m_iBoards = 24;
    int m_iState = 3;
    int m_iDepth = 0;
    int m_iExists = 0;
    bool m_bReentered = false;
};
}  // namespace

TEST_F(TradingBuildingRoleTest, AStepAskedForDuringAStepRunsAfterIt)
{
    // No room for boards: every pile holds stone.
    for (int i = 0; i < MARKET_PILES; ++i)
        Lay(i, STONE, 8, CTradePileRole::STORED);
    ASSERT_EQ(Role().GetFreeSpaceForGood(BOARD), 0);
    CReportingShip ship;
    // Both pointers must be set before the trade step, as TakeGood uses them unchecked.
    ship.m_pRole = &Role();
    ship.m_pBuilding = &Market();
    TScopedService<ITradeTransports> slot(&ship);
    Market().SetStateFlags(BuildingFlag::WORK);
    // The slot is that of kind 1, the only kind under which this ship exists.
    Role().SetUnloading(1, CReportingShip::ID);
    Role().TradeStep(Market());
    EXPECT_EQ(ship.m_iBoards, 0) << "dropped at the flag";
    EXPECT_FALSE(ship.m_bReentered) << "no step ran inside the unloading";
    // The foreign ship, emptied on the ground, is turned back for its return
    // leg; the steps asked for meanwhile unloaded nothing twice.
    EXPECT_EQ(Role().GetLoading(1), CReportingShip::ID);
    EXPECT_EQ(ship.m_iState, 2);
    // One lookup in all: the step that ran afterwards no longer found the ship waiting to be
    // unloaded.
    EXPECT_EQ(ship.m_iExists, 1);
    int dropped = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
        {
            // The 7 by 7 cells around the flag are searched. The marketplace's own piles are left
            // out, so only boards lying on the ground are added up.
            const int32_t flag = Market().GetFlagPos();
            const CPile* pile = PileMgr::GetPile(g_WorldManager.GetPileAt(MapPosX(uint32_t(flag)) + dx, MapPosY(uint32_t(flag)) + dy));
            if (pile && pile->GetGood() == BOARD && pile->GetBuilding() != m_iMarket)
                dropped += pile->GetAmount();
        }
    // The total is compared, not the number of piles, so it does not matter how the 24 boards were
    // spread.
    EXPECT_EQ(dropped, 24);
}

// The partner's loaded goods go back with the transport: the offered piles
// of goods the other side accepts book what was loaded, whole piles first;
// free piles are kept, one per 8 goods, for what comes.
TEST_F(TradingBuildingRoleTest, HandingOverBooksTheAcceptedOffersAndKeepsPilesForWhatComes)
{
    const int other = GetBuildingMgr().AddBuilding(CX + 8, CY, 1, MARKETPLACE, false);
    CTradingBuildingRole& partner = *CTradingBuildingRole::Of(other);
    // Both goods are offered here, but the other side accepts boards only, so the pile of stone
    // must stay as it is.
    CInternationalTrader::SetTradeGoodState(1, Market(), BOARD, CInternationalTrader::OFFERED);
    CInternationalTrader::SetTradeGoodState(1, Market(), STONE, CInternationalTrader::OFFERED);
    CInternationalTrader::SetTradeGoodState(1, *GetBuilding(other), BOARD, CInternationalTrader::ACCEPTED);
    Lay(0, STONE, 5, CTradePileRole::COLLECTING_SECOND);
    Lay(1, BOARD, 8, CTradePileRole::COLLECTING_SECOND);
    Lay(2, BOARD, 6, CTradePileRole::COLLECTING_SECOND);
    // Of the 10 goods the full pile 1 books 8, and pile 2 books the remaining 2 of its 6. Both
    // turn to GIVING.
    Role().HandOverForeignGoods(other, 10);
    EXPECT_EQ(State(Pile(0)), CTradePileRole::COLLECTING_SECOND) << "stone is not accepted";
    EXPECT_EQ(State(Pile(1)), CTradePileRole::GIVING);
    EXPECT_EQ(TradeRole(Pile(1)).GetTakenAmount(), 8);
    EXPECT_EQ(State(Pile(2)), CTradePileRole::GIVING);
    EXPECT_EQ(TradeRole(Pile(2)).GetTakenAmount(), 2);

    // The goods divided by 8 and rounded up, at most the piles there are: 8 need one, 9 need two,
    // and 40 would need five but get four.
    const std::pair<int, int> reservations[] = {{1, 1}, {8, 1}, {9, 2}, {16, 2}, {40, MARKET_PILES}};
    for (const auto& [goods, piles] : reservations)
    {
        SCOPED_TRACE(goods);
        // Frees the piles kept in the round before, so that each count starts from none. The
        // partner is set again afterwards, before anything is reserved.
        partner.EndForeignTrade(*GetBuilding(other));
        partner.SetPartner(m_iMarket);
        partner.ReserveIncomingPiles(goods);
        int kept = 0;
        for (const uint16_t id : partner.GetPiles())
            kept += State(*PileMgr::GetPile(id)) == CTradePileRole::INCOMING;
        EXPECT_EQ(kept, piles);
        // Kept piles still count as room for boards: the space stays 32 even when all four are
        // reserved.
        EXPECT_EQ(partner.GetFreeSpaceForGood(BOARD), 8 * MARKET_PILES);
    }
}
