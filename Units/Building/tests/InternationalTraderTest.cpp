/*
 * Checks the trade table shared by CInternationalTrader objects: offer records per trading
 * building, relations per player, partner pairing, saving and loading, and the sidebar records
 * built from it. A fixture builds two land masses with a sea between and gives each of two players
 * a market on the western one. Tests change offers through building commands, lay goods on piles,
 * set relations in both directions and then ask a trader to connect a building. The save tests
 * work on the chunk's raw bytes, so their offsets depend on the table holding one marketplace
 * record for each player.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/MapFile.h"
#include "Units/Building/BuildingCommands.h"
#include "Units/Building/InternationalTrader.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Building/TraderWorldRows.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "WorldObjects/Pile/TradePileRole.h"

namespace
{
// Building types and goods are separate number ranges: 32 is stone as a good here, while the same
// 32 is a port where a building type is expected.
constexpr int MARKETPLACE = 33;
constexpr int BOARD = 7;
constexpr int STONE = 32;
constexpr int WEST_PLAYER = 1;
constexpr int EAST_PLAYER = 2;

// The trader object is new and empty-handed, yet it writes the whole table, because the table is
// shared and not held by the object. Two results can therefore be compared byte for byte to see
// whether the state changed.
std::vector<uint8_t> SavedTable()
{
    CInternationalTrader trader;
    uint32_t size = 0;
    const auto bytes = SaveChunkObjectToMemory(trader, size);
    return {bytes.get(), bytes.get() + size};
}

// Land west of x 96 and east of x 101, sea between.
class InternationalTraderTest : public BuildingTestFixture
{
protected:
    // The table is reset before the markets are added, since adding a building already enters its
    // record. Reset(2) makes three slots: slot 0 and one for each of the players 1 and 2.
    void SetUp() override
    {
        BuildWorld("size 128\nfill ground 16\nrect ground 96 0 101 127 5\n");
        CInternationalTrader::Reset(2);
        m_iWest = AddMarket(30, 30, WEST_PLAYER);
        m_iEast = AddMarket(50, 30, EAST_PLAYER);
    }

    static int AddMarket(int x, int y, int player) { return GetBuildingMgr().AddBuilding(x, y, player, MARKETPLACE, false); }
    static CBuilding& B(int id) { return *GetBuilding(id); }
    static CTradingBuildingRole& Role(int id) { return *CTradingBuildingRole::Of(id); }

    // Goods lying on the building's first piles, one pile per amount.
    static void Lay(int id, int good, std::vector<int> amounts, int state = CTradePileRole::COLLECTING)
    {
        // Amount i goes to pile i, so a building needs at least as many piles as there are
        // amounts. For example {8, 7} puts 8 on the first pile and 7 on the second, 15 in all.
        for (size_t i = 0; i < amounts.size(); ++i)
        {
            CPile& pile = *PileMgr::GetPile(Role(id).GetPiles()[i]);
            auto& role = *static_cast<CTradePileRole*>(pile.GetRole());
            role.SetGood(pile, good);
            role.SetState(pile, state);
            pile.AddGoods(amounts[i]);
        }
    }

    // Offer states go 0, 4, 8 by command.
    static void Offer(int id, int good) { Cycle(id, good, 2); }
    // The state names hold only when the good starts at 0: one step gives 4 (accepted), two give 8
    // (offered). One more step on an offered good takes it back to 0.
    static void Accept(int id, int good) { Cycle(id, good, 1); }
    // Goes through the player's command and not straight to the table, so that the building's own
    // offer state and its record in the table change together.
    static void Cycle(int id, int good, int times)
    {
        for (int i = 0; i < times; ++i)
            CBuildingCommands::CycleOfferState(B(id), good);
    }

    // A relation belongs to the player who set it, so trade between two players takes two flags.
    static void TradeBothWays(int a, int b)
    {
        CInternationalTrader::SetTradeFlag(a, b, true);
        CInternationalTrader::SetTradeFlag(b, a, true);
    }

    // Adding comes first because it makes the trader take on the building's player, even when the
    // record is already there and nothing is added. The result is the partner's id, or 0 when the
    // building has none.
    static int Connect(int id)
    {
        CInternationalTrader trader;
        trader.AddTradingBuilding(B(id));
        trader.ConnectTradingBuilding(B(id));
        return Role(id).GetPartner();
    }

    // Gives a reference into the live table, not a copy, so fetch it again after a reset or a
    // load. The player must have a slot, 0 to 2 here, as the record is used without a check.
    static const std::vector<SBuildingTradeRecord>& Markets(int player)
    {
        return CInternationalTrader::GetPlayerRecord(player)->m_vMarketplaces;
    }

    // Runs the saved game's load step over a file holding the bytes as the
    // trader's chunk.
    void LoadRow(const std::vector<uint8_t>& chunk)
    {
        // The path is the same for all calls, so the writer is closed before the file is opened
        // again for reading. An empty vector gives a chunk with no payload, which is a case of its
        // own below.
        const std::string path = (std::filesystem::path(testing::TempDir()) / "trader_row.sav").string();
        {
            KZ::CMapFile out;
            out.Open(path, KZ::CMapFile::OPEN_WRITE, false);
            out.WriteChunk(CInternationalTrader::CHUNK_ID, 0, uint32_t(chunk.size()), chunk.data());
            out.Close();
        }
        KZ::CMapFile in;
        in.Open(path, KZ::CMapFile::OPEN_READ, true);
        TraderWorldRows::Load(in, {});
        in.Close();
    }

    // Ids of the two players' first markets. They are set anew by SetUp, so ids kept from before a
    // second SetUp must not be used after it.
    int m_iWest = 0;
    int m_iEast = 0;
};

TEST_F(InternationalTraderTest, EachTradingBuildingHasOneRecordThatFollowsItsOfferStates)
{
    ASSERT_EQ(CInternationalTrader::GetSlotCount(), 3);
    ASSERT_EQ(Markets(WEST_PLAYER).size(), 1u);
    EXPECT_EQ(Markets(WEST_PLAYER)[0].m_iBuildingId, m_iWest);
    EXPECT_EQ(Markets(WEST_PLAYER)[0].m_iType, MARKETPLACE);
    ASSERT_EQ(Markets(EAST_PLAYER).size(), 1u);
    EXPECT_EQ(Markets(EAST_PLAYER)[0].m_iBuildingId, m_iEast);
    EXPECT_TRUE(CInternationalTrader::GetPlayerRecord(WEST_PLAYER)->m_vPorts.empty());
    // Registering again, as after a load, adds nothing.
    CInternationalTrader again;
    // False means that the record was there already; the trader still takes the building's player,
    // which Connect relies on.
    EXPECT_FALSE(again.AddTradingBuilding(B(m_iWest)));
    EXPECT_EQ(again.GetPlayer(), WEST_PLAYER);
    Role(m_iWest).AfterLoad(B(m_iWest));
    EXPECT_EQ(Markets(WEST_PLAYER).size(), 1u);

    // One full round, 0 to 4 to 8 and back to 0, with the table and the building's role compared
    // after each step.
    for (const int expected : {4, 8, 0})
    {
        Cycle(m_iWest, BOARD, 1);
        EXPECT_EQ(CInternationalTrader::GetTradeGoodState(WEST_PLAYER, B(m_iWest), BOARD), expected);
        EXPECT_EQ(Role(m_iWest).GetOfferState(BOARD), expected);
    }
    EXPECT_EQ(Markets(WEST_PLAYER)[0].m_aGoods[BOARD].m_iGood, BOARD) << "the good stays written with its state";

    // Two offering buildings of one player list the good once each.
    const int second = AddMarket(70, 30, WEST_PLAYER);
    Offer(m_iWest, BOARD);
    Offer(second, BOARD);
    // The first market offers boards too, but the list asked for the second one names just the
    // second.
    EXPECT_EQ(CInternationalTrader::GetBuildingTradeList(B(second)), (std::vector<STradeOffer>{{second, BOARD}}));
    Accept(m_iEast, BOARD);
    // No relation has been set so far: these questions look at offers and acceptances alone. They
    // also have a direction, from the offering building to the accepting one, so the reverse fails
    // while the east market offers nothing.
    EXPECT_TRUE(CInternationalTrader::CanTradeWith(m_iWest, m_iEast));
    EXPECT_TRUE(CInternationalTrader::CanTradeGood(m_iWest, m_iEast, BOARD));
    EXPECT_FALSE(CInternationalTrader::CanTradeGood(m_iWest, m_iEast, STONE));
    EXPECT_FALSE(CInternationalTrader::CanTradeWith(m_iEast, m_iWest));

    // Removal takes out the record of this building and leaves the player's other market in the
    // list.
    Role(second).OnRemove(B(second));
    ASSERT_EQ(Markets(WEST_PLAYER).size(), 1u);
    EXPECT_EQ(Markets(WEST_PLAYER)[0].m_iBuildingId, m_iWest);
}

TEST_F(InternationalTraderTest, RelationsAreEachPlayersOwnAndStayInsideTheTable)
{
    CInternationalTrader::ToggleTradeFlag(WEST_PLAYER, EAST_PLAYER);
    EXPECT_TRUE(CInternationalTrader::GetTradeFlag(WEST_PLAYER, EAST_PLAYER));
    EXPECT_FALSE(CInternationalTrader::GetTradeFlag(EAST_PLAYER, WEST_PLAYER));
    EXPECT_TRUE(CInternationalTrader::IsTradingActive(WEST_PLAYER));
    EXPECT_FALSE(CInternationalTrader::IsTradingActive(EAST_PLAYER));
    CInternationalTrader::ToggleTradeFlag(WEST_PLAYER, EAST_PLAYER);
    EXPECT_FALSE(CInternationalTrader::IsTradingActive(WEST_PLAYER));
    // Slot 3 is not a player of this game; other players past 8 name no byte.
    for (const auto& [player, other] : std::vector<std::pair<int, int>>{{3, 1}, {-1, 1}, {1, 9}, {1, -1}, {65535, 2}})
    {
        CInternationalTrader::SetTradeFlag(player, other, true);
        EXPECT_FALSE(CInternationalTrader::GetTradeFlag(player, other)) << player << " " << other;
    }
    // The refused writes must not have landed in a neighbouring byte of a real player's relations.
    EXPECT_FALSE(CInternationalTrader::IsTradingActive(WEST_PLAYER));

    // Clearing the owner's last relation ends the building's partner trade.
    CBuildingCommands::SetTradeRelation(B(m_iWest), EAST_PLAYER, true);
    Role(m_iWest).SetPartner(m_iEast);
    // Setting a relation that is already set changes nothing, so the partner stays. The toggle
    // below clears the one relation the owner has, and with it the partner.
    CBuildingCommands::SetTradeRelation(B(m_iWest), EAST_PLAYER, true);
    EXPECT_EQ(Role(m_iWest).GetPartner(), m_iEast);
    CBuildingCommands::ToggleTradeRelation(B(m_iWest), EAST_PLAYER);
    EXPECT_FALSE(CInternationalTrader::GetTradeFlag(WEST_PLAYER, EAST_PLAYER));
    EXPECT_EQ(Role(m_iWest).GetPartner(), 0);
}

// The west market offers boards; the east player accepts boards in one
// market and offers stone in another, the one paired.
TEST_F(InternationalTraderTest, APartnerOffersEnoughAndBothSidesHaveRoomForWhatTheyHold)
{
    struct SCase
    {
        const char* m_pName;
        std::vector<int> m_Boards;
        std::vector<int> m_Stone;
        bool m_bPartner;
    };
    // Pairing needs 16 of the offered good at home, at least as much on the other side, and room
    // in both buildings. 8 + 7 = 15 boards fail and 8 + 8 = 16 pass; 15 stone against 16 boards
    // fail. Three filled piles leave one free, which is too little room even though 24 goods are
    // plenty.
    const SCase cases[] = {
        {"15 boards are too few", {8, 7}, {8, 8}, false},
        {"16 boards and 16 stone", {8, 8}, {8, 8}, true},
        {"fewer stone than boards", {8, 8}, {8, 7}, false},
        {"24 boards but one free pile at home", {8, 8, 8}, {8, 8, 8}, false},
        {"24 stone but one free pile there", {8, 8}, {8, 8, 8}, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        // A new world for each case, so that goods, offers and partners of the case before cannot
        // decide this one. The extra market is added afterwards because its id belongs to the new
        // world.
        TearDown();
        SetUp();
        const int stoneMarket = AddMarket(70, 30, EAST_PLAYER);
        Offer(m_iWest, BOARD);
        Accept(m_iEast, BOARD);
        Offer(stoneMarket, STONE);
        Lay(m_iWest, BOARD, c.m_Boards);
        Lay(stoneMarket, STONE, c.m_Stone);
        TradeBothWays(WEST_PLAYER, EAST_PLAYER);
        EXPECT_EQ(Connect(m_iWest), c.m_bPartner ? stoneMarket : 0);
        // A successful pairing is entered in both buildings, and a failed one in neither.
        EXPECT_EQ(Role(stoneMarket).GetPartner(), c.m_bPartner ? m_iWest : 0);
        EXPECT_EQ(Role(m_iEast).GetPartner(), 0) << "the accepting market is not the partner";
    }
}

TEST_F(InternationalTraderTest, PairingNeedsBothRelationsAndTheOfferingBuildingOnTheSameLand)
{
    const int stoneMarket = AddMarket(110, 30, EAST_PLAYER);  // across the sea
    Offer(m_iWest, BOARD);
    Accept(m_iEast, BOARD);
    Offer(stoneMarket, STONE);
    Lay(m_iWest, BOARD, {8, 8});
    Lay(stoneMarket, STONE, {8, 8});
    // The market at x 110 lies beyond the sea strip at x 96 to 101, while those at x 30 and x 50
    // share the western land.
    EXPECT_FALSE(CInternationalTrader::AreBuildingsConnected(m_iWest, stoneMarket));
    EXPECT_TRUE(CInternationalTrader::AreBuildingsConnected(m_iWest, m_iEast));
    TradeBothWays(WEST_PLAYER, EAST_PLAYER);
    EXPECT_EQ(Connect(m_iWest), 0) << "the accepting market on this side does not pair";

    // The same offer on this side of the sea pairs only when both players
    // trade with each other.
    const int near = AddMarket(70, 30, EAST_PLAYER);
    Offer(near, STONE);
    Lay(near, STONE, {8, 8});
    // Takes away one of the two directions set above. With everything else in place for a pairing,
    // this alone must stop it.
    CInternationalTrader::SetTradeFlag(EAST_PLAYER, WEST_PLAYER, false);
    EXPECT_EQ(Connect(m_iWest), 0);
    CInternationalTrader::SetTradeFlag(EAST_PLAYER, WEST_PLAYER, true);
    EXPECT_EQ(Connect(m_iWest), near);
    // The partner load of the offered good is kept at 16, counted over
    // the piles kept for the partner.
    EXPECT_EQ(Role(m_iWest).GetForeignCollect(BOARD), 16);
    // A building keeps the partner it has; the new one takes it.
    const int other = AddMarket(85, 30, EAST_PLAYER);
    Offer(other, STONE);
    Lay(other, STONE, {8, 8});
    // One step from offered brings the stone of the old partner back to 0, which leaves the new
    // market as the stone offer on this land. West still names the old partner afterwards, while
    // the new market names west, so the links need not match on both sides.
    Cycle(near, STONE, 1);
    EXPECT_EQ(Connect(m_iWest), near);
    EXPECT_EQ(Role(other).GetPartner(), m_iWest);
}

TEST_F(InternationalTraderTest, TheTableStoresAsItsChunkAndLoadsBack)
{
    Offer(m_iWest, BOARD);
    Accept(m_iEast, BOARD);
    Offer(m_iEast, STONE);
    TradeBothWays(WEST_PLAYER, EAST_PLAYER);
    const std::vector<uint8_t> saved = SavedTable();
    // Guard, version, three slots of relations and two counts, one
    // marketplace record for each player.
    EXPECT_EQ(saved.size(), 687u);

    LoadRow(saved);
    // Comparing the stored bytes covers all that the chunk holds, not just the fields that have a
    // getter.
    EXPECT_EQ(SavedTable(), saved);
    // The buildings register after the load: still one record each.
    Role(m_iWest).AfterLoad(B(m_iWest));
    // AfterLoad must find the loaded record by its building; a second record would make the chunk
    // 312 bytes longer.
    Role(m_iEast).AfterLoad(B(m_iEast));
    LoadRow(SavedTable());
    Role(m_iWest).AfterLoad(B(m_iWest));
    EXPECT_EQ(SavedTable(), saved);
    EXPECT_EQ(CInternationalTrader::GetTradeGoodState(EAST_PLAYER, B(m_iEast), STONE), CInternationalTrader::OFFERED);
    EXPECT_TRUE(CInternationalTrader::GetTradeFlag(EAST_PLAYER, WEST_PLAYER));
}

// Every stored field of the trade table, changed alone (0 and 1 swapped,
// any other value one less): the chunk is refused, or it loads into a table
// that stores exactly the changed chunk again. The fields are walked in the
// chunk's layout: guard, version, slot count, then per slot its nine
// relation bytes and its two lists (count, then records of building id,
// type and 38 pairs of good and state).
TEST_F(InternationalTraderTest, EveryStoredFieldComesBackOrIsRefused)
{
    Offer(m_iWest, BOARD);
    Accept(m_iEast, BOARD);
    Offer(m_iEast, STONE);
    TradeBothWays(WEST_PLAYER, EAST_PLAYER);
    const std::vector<uint8_t> saved = SavedTable();
    // Reads the lowest byte first, as the chunk stores its numbers. The at() call turns a walk
    // past the end into an exception instead of a stray read.
    const auto read32 = [&](size_t at) {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(saved.at(at + size_t(i))) << (8 * i);
        return value;
    };
    struct SField
    {
        size_t m_uAt;
        size_t m_uSize;
    };
    std::vector<SField> fields;
    // The walk starts behind the guard, version and slot count, which are not varied here; the
    // damaged chunks of the next test cover them.
    size_t at = 12;
    for (uint32_t slot = 0; slot < read32(8); ++slot)
    {
        for (int r = 0; r < 9; ++r)
            fields.push_back({at++, 1});
        for (int list = 0; list < 2; ++list)
        {
            const uint32_t count = read32(at);
            at += 4;  // the counts are the lengths of what follows
            // A record is 2 + 2 * 38 = 78 fields of four bytes. The order must stay that of the
            // chunk, or the offsets of all later fields shift.
            for (uint32_t record = 0; record < count; ++record)
                for (int field = 0; field < 2 + 2 * CInternationalTrader::GOODS; ++field, at += 4)
                    fields.push_back({at, 4});
        }
    }
    ASSERT_EQ(at, saved.size()) << "the walk missed the layout";
    std::vector<std::string> faults;
    int loaded = 0;
    for (const SField& f : fields)
    {
        uint32_t value = f.m_uSize == 1 ? saved[f.m_uAt] : read32(f.m_uAt);
        // Examples: a set relation 1 becomes 0, an offered state 8 becomes 7, and the board's
        // number 7 becomes 6.
        value = value == 0 ? 1 : value == 1 ? 0 : value - 1;
        std::vector<uint8_t> changed = saved;
        for (size_t i = 0; i < f.m_uSize; ++i)
            changed[f.m_uAt + i] = uint8_t(value >> (8 * i));
        // Empties the table first, so that a load which quietly stores nothing cannot pass on what
        // the previous field left behind.
        CInternationalTrader::Reset(2);
        try
        {
            CInternationalTrader trader;
            LoadChunkObjectFromMemory(changed.data(), uint32_t(changed.size()), trader);
        }
        catch (const CKZInvalidMapException&)
        {
            // A refusal is a good outcome. What counts as a fault is a load that succeeds but
            // stores something other than it was given.
            continue;
        }
        ++loaded;
        if (SavedTable() != changed)
            faults.push_back("the field at byte " + std::to_string(f.m_uAt));
    }
    // Without this the test would also pass if the loader refused everything.
    EXPECT_GT(loaded, 0);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(InternationalTraderTest, ADamagedChunkLoadsAsAFreshTraderThatTheBuildingsFillAgain)
{
    Offer(m_iWest, BOARD);
    Accept(m_iEast, BOARD);
    TradeBothWays(WEST_PLAYER, EAST_PLAYER);
    const std::vector<uint8_t> saved = SavedTable();
    ASSERT_EQ(saved.size(), 687u);
    // The bytes are taken by value, so each case starts from the undamaged chunk and differs in
    // one number.
    const auto put = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
        return bytes;
    };
    // Slot 1's marketplace record starts at 46, slot 2's count at 371.
    constexpr size_t EAST_COUNT = 371;
    // Slot 1 starts at 12 + 17 = 29. Its 9 relations and the port count, which comes before the
    // marketplace count, put the record at 29 + 9 + 4 + 4 = 46. Slot 2 follows at 46 + 312 = 358,
    // and its marketplace count at 358 + 9 + 4 = 371.
    constexpr size_t WEST_RECORD = 46;
    // Behind building id and type come pairs of 8 bytes: 46 + 8 + 8 * 7 = 110 is the board's
    // number, and its state follows at 114.
    constexpr size_t WEST_BOARD = WEST_RECORD + 8 + 8 * BOARD;
    std::vector<uint8_t> guard = saved;
    guard[0] ^= 1;
    std::vector<uint8_t> relation = saved;
    // Byte 31 is the west player's relation to the east player; a stored relation may be 0 or 1.
    relation[12 + 17 + EAST_PLAYER] = 2;
    struct SCase
    {
        const char* m_pName;
        std::vector<uint8_t> m_Bytes;
        bool m_bDamaged;
    };
    const SCase cases[] = {
        {"guard", guard, true},
        {"fewer slots", put(saved, 8, 2), true},
        {"more slots", put(saved, 8, 4), true},
        {"count past the payload", put(saved, EAST_COUNT, 2), true},
        {"count beyond any building", put(saved, EAST_COUNT, 0xFFFFFFFF), true},
        {"a port in the marketplace list", put(saved, WEST_RECORD + 4, 32), true},
        {"building id 0", put(saved, WEST_RECORD, 0), true},
        {"another good's number", put(saved, WEST_BOARD, BOARD + 1), true},
        {"state 3", put(saved, WEST_BOARD + 4, 3), true},
        {"relation 2", relation, true},
        {"version 2", put(saved, 4, 2), false},
        {"empty", {}, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        // The chunk loader itself throws on damage. Another version and an empty chunk are not
        // held to that; for them it matters that the load step below ends with an empty table.
        if (c.m_bDamaged)
        {
            CInternationalTrader trader;
            EXPECT_THROW(LoadChunkObjectFromMemory(c.m_Bytes.data(), uint32_t(c.m_Bytes.size()), trader),
                         CKZInvalidMapException);
        }
        // The load step deals with the refusal itself, so a damaged trade chunk does not stop the
        // saved game from loading.
        EXPECT_NO_THROW(LoadRow(c.m_Bytes));
        const CInternationalTrader fresh;
        ASSERT_EQ(CInternationalTrader::GetSlotCount(), 3);
        for (int player = 0; player < 3; ++player)
        {
            EXPECT_TRUE(Markets(player).empty()) << player;
            EXPECT_FALSE(CInternationalTrader::IsTradingActive(player)) << player;
        }
        // The buildings make their records from their own offers.
        Role(m_iWest).AfterLoad(B(m_iWest));
        Role(m_iEast).AfterLoad(B(m_iEast));
        EXPECT_EQ(CInternationalTrader::GetTradeGoodState(WEST_PLAYER, B(m_iWest), BOARD), CInternationalTrader::OFFERED);
        EXPECT_EQ(CInternationalTrader::GetTradeGoodState(EAST_PLAYER, B(m_iEast), BOARD), CInternationalTrader::ACCEPTED);
        EXPECT_EQ(Markets(WEST_PLAYER).size(), 1u);
    }
}

TEST_F(InternationalTraderTest, RecordsNamingNoTradingBuildingOfTheirPlayerAreDropped)
{
    const std::vector<uint8_t> saved = SavedTable();
    std::vector<uint8_t> stray = saved;
    // The west player's record names the east player's market.
    for (int i = 0; i < 4; ++i)
        stray[46 + size_t(i)] = uint8_t(m_iEast >> (8 * i));
    // Loading accepts the stray id, since it is a well-formed number; whether it fits a building
    // of that player is decided by the separate step below.
    LoadRow(stray);
    ASSERT_EQ(Markets(WEST_PLAYER).size(), 1u);
    CInternationalTrader::DropStrayRecords();
    EXPECT_TRUE(Markets(WEST_PLAYER).empty());
    ASSERT_EQ(Markets(EAST_PLAYER).size(), 1u);
    EXPECT_EQ(Markets(EAST_PLAYER)[0].m_iBuildingId, m_iEast);
}

TEST_F(InternationalTraderTest, TheTradeBarShowsTheRelationsAndTheBuildingsOfferStates)
{
    Offer(m_iWest, BOARD);
    Accept(m_iWest, STONE);
    CInternationalTrader::SetTradeFlag(WEST_PLAYER, EAST_PLAYER, true);
    // The record passed in is kept apart from what is checked: the test reads the copy that
    // reached the dialogs.
    CPortGoodsTradeBarInfo record;
    ASSERT_TRUE(Role(m_iWest).FillSideBarInfo(B(m_iWest), record, false));
    ASSERT_EQ(m_Dialogs.m_TradeBars.size(), 1u);
    const auto& [shown, open] = m_Dialogs.m_TradeBars.back();
    EXPECT_TRUE(open);
    EXPECT_EQ(shown.m_iKind, CPortGoodsTradeBarInfo::KIND);
    for (int slot = 0; slot < CPortGoodsTradeBarInfo::SLOTS; ++slot)
        EXPECT_EQ(shown.m_abyRelations[slot], slot == EAST_PLAYER ? 1 : 0) << slot;
    // The bar carries the same numbers as the table: 8 for the offered boards, 4 for the accepted
    // stone, 0 for the rest.
    for (int good = 0; good < CPortGoodsTradeBarInfo::GOODS; ++good)
        EXPECT_EQ(shown.m_abyGoods[good], good == BOARD ? 8 : good == STONE ? 4 : 0) << good;
    CPortGoodsOutBarInfo out;
    ASSERT_TRUE(Role(m_iWest).FillSideBarInfo(B(m_iWest), out, true));
    ASSERT_EQ(m_Dialogs.m_OutBars.size(), 1u);
    // The last argument is the opposite of the flag that reaches the dialogs: false above came
    // through as open, true here as not open.
    EXPECT_FALSE(m_Dialogs.m_OutBars.back().second);
}
}  // namespace

namespace
{
// A trade destination is taken only where the goods can get: a marketplace
// on the same land as the source, or any port from a port, across the sea.
TEST_F(InternationalTraderTest, ATradeDestinationIsTakenOnlyByLandOrFromPortToPort)
{
    constexpr int PORT = 32;
    constexpr int WOODCUTTER = 1;
    // The two ports stand on either side of the sea, at x 88 and x 106.
    const int westPort = GetBuildingMgr().AddBuilding(88, 60, WEST_PLAYER, PORT, false);
    const int eastPort = GetBuildingMgr().AddBuilding(106, 60, EAST_PLAYER, PORT, false);
    const int eastMarket = AddMarket(115, 30, EAST_PLAYER);
    const int westHut = GetBuildingMgr().AddBuilding(40, 60, WEST_PLAYER, WOODCUTTER, false);
    ASSERT_TRUE(westPort && eastPort && eastMarket && westHut);
    struct SCase
    {
        const char* m_pWhat;
        int m_iFrom;
        int m_iTo;
        bool m_bTaken;
    };
    // Land is enough for a port as well as a marketplace, whichever kind the source is. Crossing
    // the sea takes a port at both ends, so a port cannot reach a marketplace over there.
    const SCase cases[] = {
        {"a marketplace on the same land", m_iWest, m_iEast, true},
        {"a port on the same land", m_iWest, westPort, true},
        {"a marketplace across the sea", m_iWest, eastMarket, false},
        {"a port across the sea, from a marketplace", m_iWest, eastPort, false},
        {"a port across the sea, from a port", westPort, eastPort, true},
        {"a marketplace across the sea, from a port", westPort, eastMarket, false},
        {"a marketplace on the same land, from a port", westPort, m_iEast, true},
        {"no trading building", m_iWest, westHut, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        // Several cases share a source, so it is first pointed at itself. A destination accepted
        // in an earlier case then cannot show up where a refused one has to read 0.
        Role(c.m_iFrom).SetDestination(B(c.m_iFrom), c.m_iFrom);
        EXPECT_EQ(CBuildingCommands::SetTradeDestination(B(c.m_iFrom), c.m_iTo), c.m_bTaken);
        EXPECT_EQ(Role(c.m_iFrom).GetDestination(), c.m_bTaken ? c.m_iTo : 0);
    }
}
}  // namespace
