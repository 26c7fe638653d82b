// One economy sector: its defaults, lists, order rules, needs, storage
// registries and stored form.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "EcoTestGame.h"
#include "economy/EcoSector.h"
#include "logic/PersistentClassList.h"

namespace
{
// GoogleTest builds this fixture anew for each test, so every test gets its own world. That is why
// a test may load its own building records: the world's destructor clears the table and the next
// constructor loads the usual ones again.
class EcoSectorTest : public ::testing::Test
{
protected:
    // Runs once, before the first test's world exists.
    static void SetUpTestSuite() { RegisterPersistentClasses(); }
    CEcoTestGame m_Game;
};

// Storing resets the sector's reference cell to -1 even through this const reference, so two
// stores of one sector match only if the caller sets the cell again in between.
std::string Stored(const CEcoSector& sector)
{
    CPersistOutStream out;
    sector.Store(out);
    return out.str();
}

// The stored text behind the class id, as the registry hands it on.
std::unique_ptr<CEcoSector> Load(const std::string& text)
{
    CPersistInStream in(text);
    ReadUInt32(in);
    return std::make_unique<CEcoSector>(in);
}

// Changes the first match only. A missing match is reported and the text comes back unchanged,
// since replace() at npos would throw std::out_of_range and hide which piece was not found.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}
}  // namespace

TEST_F(EcoSectorTest, NewSectorDefaults)
{
    const CEcoSector three(1, 7);
    EXPECT_EQ(three.GetId(), 7);
    EXPECT_EQ(three.GetCarrierReserve(), 5);
    EXPECT_EQ(three.GetReferenceCell(), -1);
    EXPECT_EQ(three.GetWeaponGoods(), (std::vector<uint8_t>{34, 8, 3})) << "the weaponsmith's production piles";
    // With three goods the shares add up to 100: 34 + 33 + 33.
    EXPECT_EQ(three.GetWeaponShare(0), 34);
    EXPECT_EQ(three.GetWeaponShare(1), 33);
    EXPECT_EQ(three.GetWeaponShare(2), 33);
    EXPECT_EQ(three.GetToolGoods(), (std::vector<uint8_t>{4, 18, 25}));
}

// The weapon shares follow the number of production piles the people's
// weaponsmith record has: four share alike, up to three take 34, 33, 33.
TEST_F(EcoSectorTest, WeaponSharesFollowTheWeaponsmithsPiles)
{
    // Builds a Roman weaponsmith record with one iron bar pile of type 1 and a type 0 pile for
    // each good. Only the type 0 piles are expected among the weapon goods, while pileNumber
    // counts the iron bar too: two goods give 3.
    const auto record = [](std::initializer_list<const char*> goods) {
        std::string piles = "<pile><good>GOOD_IRONBAR</good><type>1</type></pile>";
        for (const char* good : goods)
            piles += std::string("<pile><good>") + good + "</good><type>0</type></pile>";
        return "<buildingInfo><people id=\"RACE_ROMAN\"><building id=\"BUILDING_WEAPONSMITH\"><pileNumber>" +
               std::to_string(goods.size() + 1) + "</pileNumber>" + piles + "</building></people></buildingInfo>";
    };
    struct SCase
    {
        std::string m_Info;
        std::vector<uint8_t> m_Goods, m_Shares;
    };
    // The shares are not scaled up when goods are few: two goods get 34 and 33, and a single good
    // gets 34, not 100.
    const SCase cases[] = {
        {record({"GOOD_SWORD", "GOOD_BOW", "GOOD_ARMOR", "GOOD_BATTLEAXE"}), {34, 8, 3, 5}, {25, 25, 25, 25}},
        {record({"GOOD_SWORD", "GOOD_BOW"}), {34, 8}, {34, 33}},
        {record({"GOOD_SWORD"}), {34}, {34}},
        {record({}), {}, {}},
    };
    for (const SCase& c : cases)
    {
        BuildingInfoTable::Get().LoadFromText(c.m_Info, "<buildingTrigger></buildingTrigger>");
        // Built after the load, because a new sector's goods and shares come from the records
        // loaded at that time.
        const CEcoSector sector(1, 8);
        EXPECT_EQ(sector.GetWeaponGoods(), c.m_Goods) << c.m_Info;
        std::vector<uint8_t> shares;
        for (size_t i = 0; i < c.m_Goods.size(); ++i)
            shares.push_back(uint8_t(sector.GetWeaponShare(int(i))));
        EXPECT_EQ(shares, c.m_Shares) << c.m_Info;
        EXPECT_EQ(sector.GetWeaponShare(int(c.m_Goods.size())), 0) << "no share past the goods";
        EXPECT_TRUE(sector.GetToolGoods().empty()) << "no toolsmith record";
    }
}

// The reserve starts at 5 and the change is added to it. A sum of 999 or more gives 999 whatever
// the number of carriers; a smaller sum is capped by the sector's carriers and then kept at 5 or
// above. So 6 carriers and +3 give 8, capped to 6; 20 carriers and +3 give 8; 6 carriers and +2000
// give 999.
TEST_F(EcoSectorTest, CarrierReserveRule)
{
    struct SCase
    {
        int carriers, delta, expected;
    };
    const SCase cases[] = {
        {6, -10, 5}, {6, 2000, 999}, {6, 3, 6}, {20, 3, 8}, {20, 1, 6}, {20, 0, 5}, {2000, 993, 998}, {2000, 994, 999},
        {6, INT_MAX, 999}, {6, INT_MIN, 5},
    };
    for (const SCase& c : cases)
    {
        CEcoSector sector(1, 1);
        // The carriers must be in place first, as the cap uses the sector's settler amount at the
        // time of the change.
        sector.ChangeSettlerAmount(1, c.carriers);
        sector.ChangeSettlerProduction(1, c.delta);
        EXPECT_EQ(sector.GetCarrierReserve(), c.expected) << c.carriers << " " << c.delta;
    }
}

// A change of 0 resets the order to 0. Any other change is added and the sum held between -limit
// and 99, with -128 as the lowest value however large the limit. So 3 - 4 gives -1 with limit 2, 3
// - 6 stops at -2, and 0 - 300 with limit 200 stops at -128.
TEST_F(EcoSectorTest, WorkerAndSpecialistOrderRule)
{
    struct SCase
    {
        int current, delta, limit, expected;
    };
    const SCase cases[] = {
        {5, 0, 3, 0},      {5, 100, 3, 99},        {5, 90, 3, 95},      {5, 94, 3, 99},    {5, 95, 3, 99},
        {0, -5, 2, -2},    {3, -4, 2, -1},         {3, -5, 2, -2},      {3, -6, 2, -2},    {0, INT_MAX, 0, 99},
        {0, INT_MIN, 5, -5}, {0, -1, 200, -1},     {0, -300, 200, -128}, {-128, -1, 1000, -128},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CEcoSector::ApplyWorkerOrderRule(c.current, c.delta, c.limit), c.expected)
            << c.current << " " << c.delta << " " << c.limit;

    m_Game.Settler(49, 30, 30);
    m_Game.Settler(49, 31, 30);  // the player's two geologists
    // Player 2's geologist stands on that player's own land and must not count, or the order below
    // would reach -3.
    m_Game.Settler(49, 110, 30, 2);
    CEcoSector sector(1, 1);
    // The limit for specialists is the player's settlers of that type in the world: neither
    // geologist was added to this sector, yet -5 stops at -2.
    EXPECT_EQ(sector.ChangeSpecialistOrder(49, -5), -2);
    EXPECT_EQ(sector.GetSpecialistOrder(49), -2);
    EXPECT_EQ(sector.ChangeSpecialistOrder(45, 5), 0) << "no slot";
    sector.ChangeSettlerAmount(3, 1);
    sector.ChangeSettlerProduction(3, -9);
    EXPECT_EQ(sector.GetWorkerOrder(3), -1) << "the limit is the sector's own builders";
    // The sector has no settler of type 2, which shows that the limit holds back negative orders
    // only.
    sector.ChangeSettlerProduction(2, 7);
    EXPECT_EQ(sector.GetWorkerOrder(2), 7);
}

TEST_F(EcoSectorTest, PercentOrders)
{
    CEcoSector sector(1, 1);
    sector.ChangeSoldierOrder(29, 100);
    EXPECT_EQ(sector.GetSoldierOrder(0), 100);
    sector.ChangeSoldierOrder(40, 30);
    // This change must go to another slot than kind 40 did; in the same slot it would have pulled
    // the 30 down.
    sector.ChangeSoldierOrder(36, -50);
    EXPECT_EQ(sector.GetSoldierOrder(8), 30) << "the third soldier kinds share slots 6-8";
    sector.ChangeSoldierOrder(44, INT_MAX);
    EXPECT_EQ(sector.GetSoldierOrder(9), 100);
    sector.ChangeSoldierOrder(61, 3);
    EXPECT_EQ(sector.GetSoldierOrder(0), 100);
    // With kind 61 a change of 0 clears all ten slots, whereas the change of 3 before it left slot
    // 0 at 100.
    sector.ChangeSoldierOrder(61, 0);
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(sector.GetSoldierOrder(slot), 0) << slot;
    sector.ChangeWeaponOrder(8, 60);
    sector.ChangeWeaponOrder(8, 60);
    // Good 9 is not among the sector's weapon goods, so the order is dropped. The orders stand in
    // the sequence of the goods 34, 8, 3, and the two changes of 60 for good 8 stop at 100.
    sector.ChangeWeaponOrder(9, 60);
    EXPECT_EQ(sector.GetWeaponOrders(), (std::vector<uint8_t>{0, 100, 0}));
    sector.ChangeToolOrder(18, -1);
    sector.ChangeToolOrder(25, 99);
    EXPECT_EQ(sector.GetToolOrders(), (std::vector<uint8_t>{0, 0, 99}));
    // One byte for each share, the lowest byte first: share 2 is 3. The fourth byte is not
    // readable as a share, because this sector has only three weapon goods.
    sector.SetWeaponShares(0x04030201);
    EXPECT_EQ(sector.GetWeaponShare(2), 3);
    EXPECT_EQ(sector.GetWeaponShare(3), 0);
}

TEST_F(EcoSectorTest, FreeListsNeverCloseIntoACycle)
{
    CEcoSector sector(1, 1);
    CSettler* a = m_Game.Settler(1, 10, 10);
    CSettler* b = m_Game.Settler(1, 12, 10);
    CSettler* c = m_Game.Settler(1, 11, 10);
    c->ClearStateFlags(0x1000);  // not ready for work
    sector.AddSettler(1, a->GetId());
    sector.AddSettler(1, b->GetId());
    sector.AddSettler(1, c->GetId());
    // Both are already in the free list through AddSettler. Linking them a second time would
    // reorder the chain or close it into a ring, so the repeated calls must change nothing.
    sector.AddFreeSettler(1, a->GetId());
    sector.AddFreeSettler(1, b->GetId());
    EXPECT_EQ(sector.GetSettlerAmount(1), 3);
    std::vector<int> chain;
    // Word 1 of a settler's animation words holds the id of the next free settler, and 0 ends the
    // list. The bound of 10 lets the test fail instead of running forever if the links form a
    // ring.
    for (int id = sector.GetFirstFreeSettler(1); id && chain.size() < 10;
         id = g_pMapObjectMgr->GetEntity(id)->AsAnimatedEntity()->m_awAnimWords[1])
        chain.push_back(id);
    ASSERT_EQ(chain, (std::vector<int>{c->GetId(), b->GetId(), a->GetId()}));
    // Settler c stands on the very cell but is passed over because it is not ready, although it
    // stays in the list. a and b are both one cell away, and b comes first since new settlers are
    // put at the front.
    EXPECT_EQ(sector.FindNearestFreeSettler(1, 11, 10), b->GetId()) << "equal distance: the earlier in the list";
    EXPECT_TRUE(sector.RemoveFreeSettler(b->GetId()));
    EXPECT_FALSE(sector.RemoveFreeSettler(b->GetId()));
    EXPECT_FALSE(b->HasStateFlags(0x40));
    EXPECT_EQ(sector.FindNearestFreeSettler(1, 11, 10), a->GetId());
    // Removing the head must also clear the back link, word 0, of the settler that becomes the new
    // head.
    EXPECT_TRUE(sector.RemoveFreeSettler(c->GetId()));
    EXPECT_EQ(sector.GetFirstFreeSettler(1), a->GetId());
    EXPECT_EQ(a->m_awAnimWords[0], 0);

    CPile* p = m_Game.Pile(32, 5, 5, 3);
    CPile* q = m_Game.Pile(32, 6, 5, 4);
    sector.AddPile(32, p->GetId());
    sector.AddPile(32, q->GetId());
    // Adding p again must not count it twice: 3 + 4 stays 7.
    sector.AddPile(32, p->GetId());
    EXPECT_EQ(sector.GetGoodAmountInPiles(32), 7);
    EXPECT_TRUE(sector.RemovePile(q->GetId()));
    EXPECT_EQ(sector.GetFirstPileOfGood(32), p->GetId());
    EXPECT_EQ(sector.GetGoodAmountInPiles(32), 3);
}

TEST_F(EcoSectorTest, NeedsAndStorageRegistries)
{
    CEcoSector sector(1, 1);
    // The result is the length of the good's queue after adding. A building may wait in one queue
    // more than once, hence 3 for the second entry of 300.
    EXPECT_EQ(sector.AddBuildingNeed(300, 10), 1);
    EXPECT_EQ(sector.AddBuildingNeed(301, 10), 2);
    EXPECT_EQ(sector.AddBuildingNeed(300, 10), 3);
    sector.AddBuildingNeed(300, 22);
    // Takes one entry of the building out of each good's queue: 300, 301, 300 becomes 301, 300,
    // and the queue of good 22 becomes empty.
    sector.CleanUpBuildingNeed(300);
    EXPECT_EQ(sector.GetNeedQueue(10), (std::vector<uint16_t>{301, 300})) << "only the first entry goes";
    EXPECT_TRUE(sector.GetNeedQueue(22).empty());
    // Goods run up to 37, so 38 is the first one past the end; the call returns 0 and queues
    // nothing.
    EXPECT_EQ(sector.AddBuildingNeed(300, 38), 0);
    EXPECT_TRUE(sector.GetNeedQueue(38).empty());
    EXPECT_TRUE(sector.GetNeedQueue(-1).empty());

    EXPECT_TRUE(sector.AddFreeStoragePlace(5, 50));
    EXPECT_FALSE(sector.AddFreeStoragePlace(5, 50));
    EXPECT_TRUE(sector.AddFreeStoragePlace(5, 51));
    EXPECT_TRUE(sector.RemoveFreeStoragePlace(5, 50));
    EXPECT_FALSE(sector.RemoveFreeStoragePlace(5, 50));
    EXPECT_TRUE(sector.AddStorageGood(5, 7));
    EXPECT_FALSE(sector.AddStorageGood(5, 7));
    EXPECT_FALSE(sector.RemoveStoragePile(5, 51, 7));

    sector.ChangeGoodAmount(7, 5);
    // 5 - 9 stops at 0 and the shortfall is not remembered, so the later +4 gives 4. Goods 0 and
    // 38 are ignored.
    sector.ChangeGoodAmount(7, -9);
    sector.ChangeGoodAmount(0, 5);
    sector.ChangeGoodAmount(38, 5);
    EXPECT_EQ(sector.GetGoodAmount(7, 0), 0);
    sector.ChangeGoodAmount(7, 4);
    EXPECT_EQ(sector.GetGoodAmount(7, 2), 4);
    EXPECT_EQ(sector.GetGoodAmount(0, 0), 0);
    EXPECT_EQ(sector.PopWaitingPile(7), 0);
}

TEST_F(EcoSectorTest, StoredFormRoundTripsAndRefusesDamage)
{
    CEcoSector sector(2, 1);
    sector.SetSerial(268435460);
    sector.ChangeSettlerAmount(1, 12);
    sector.AddBuildingNeed(300, 10);
    sector.ChangeSettlerAmount(2, 5);
    sector.ChangeWorkerOrder(2, -3);
    sector.ChangeWeaponOrder(34, 100);
    sector.SetShareProduction(1);
    sector.SetReferenceCell(77);
    const std::string text = Stored(sector);
    EXPECT_EQ(sector.GetReferenceCell(), -1) << "a store leaves the reference cell at -1";
    EXPECT_NE(text.find(" 6  268435460 "), std::string::npos);

    std::unique_ptr<CEcoSector> back;
    // An ASSERT, because the checks after it use the pointer, which stays null if loading throws.
    ASSERT_NO_THROW(back = Load(text)) << text;
    EXPECT_EQ(back->GetId(), 0) << "a cell off the map names no sector";
    EXPECT_EQ(back->GetSerial(), 268435460);
    EXPECT_EQ(back->GetSettlerAmount(1), 12);
    EXPECT_EQ(back->GetNeedQueue(10), (std::vector<uint16_t>{300}));
    EXPECT_EQ(back->GetWorkerOrder(2), -3);
    EXPECT_EQ(back->GetWeaponOrders()[0], 100);
    EXPECT_EQ(back->GetShareProduction(), 100);
    // The first text was taken with cell 77 set, so the loaded sector needs the same cell for its
    // text to be equal.
    back->SetReferenceCell(77);
    EXPECT_EQ(Stored(*back), text);

    // The version stands right behind this number. Each value is written with a space on both
    // sides, so neighbours are two spaces apart and the search texts must match that.
    const std::string marker = " -823895864  6 ";
    const std::string five =
        Replace(Replace(text, marker, " -823895864  5 "), " 3  34  33  33  100  3 ", " 3  34  33  33  3 ");
    std::unique_ptr<CEcoSector> old;
    ASSERT_NO_THROW(old = Load(five));
    EXPECT_EQ(old->GetShareProduction(), 0) << "version 5 has no share switch";
    EXPECT_EQ(old->GetToolGoods(), (std::vector<uint8_t>{4, 18, 25}));
    // Only the version is changed here, so the 100 is still in the text and a version 5 reader
    // takes it for the next value, shifting everything after it.
    EXPECT_THROW(Load(Replace(text, marker, " -823895864  5 ")), CKZInvalidMapException) << "misaligned";
    EXPECT_THROW(Load(Replace(text, marker, " -823895864  4 ")), CKZInvalidMapException);
    EXPECT_THROW(Load(Replace(text, marker, " -823895864  7 ")), CKZInvalidMapException);
    EXPECT_THROW(Load(text.substr(0, text.size() / 2)), CKZInvalidMapException);

    // 38 need queues follow the three blocks; a pile block stored with 40
    // entries keeps the first 38 and reads on from the right place.
    const std::string piles = " 2  38 " + [] {
        std::string zeros;
        for (int i = 0; i < 38; ++i)
            zeros += " 0 ";
        return zeros;
    }();
    std::unique_ptr<CEcoSector> longer;
    // The 7 characters cut off are the old heading \" 2  38 \". The new one announces 40 entries,
    // and two 9s follow the 38 zeros. The search relies on this sector having no piles, which
    // makes the block all zeros.
    ASSERT_NO_THROW(longer = Load(Replace(text, piles, " 2  40 " + piles.substr(7) + " 9  9 ")));
    EXPECT_EQ(longer->GetNeedQueue(10), (std::vector<uint16_t>{300}));
    // The surplus 9s must not end up in the last slot either.
    EXPECT_EQ(longer->GetFirstPileOfGood(37), 0);
}
