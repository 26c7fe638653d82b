// The goods transport order and the consumer shares of a sector, with
// their stored forms and the bundled configuration.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/ConfigVar.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "economy/BuildingSupplyPriority.h"
#include "economy/GoodTransportPriority.h"
#include "logic/PersistentClassList.h"

namespace
{
// The buffer has 40 slots, more than the 38 goods, so no order is cut short. GetOrder returns how
// many it wrote, and the result is trimmed to that: a Roman order comes back with 28 entries and
// the 12 unused -1 slots are dropped.
std::vector<int> Order(const CGoodTransportPriority& p)
{
    std::vector<int32_t> order(40, -1);
    const int n = p.GetOrder(order.data(), int(order.size()));
    return std::vector<int>(order.begin(), order.begin() + n);
}

template <class T>
std::string Stored(const T& object)
{
    CPersistOutStream out;
    object.Store(out);
    return out.str();
}

// The object is built straight from the stream by its constructor, so whatever the constructor
// throws on damaged text leaves this function and reaches the EXPECT_THROW of the caller.
template <class T>
T Loaded(const std::string& text)
{
    CPersistInStream in(text);
    return T(in);
}

// Returns the (building type, share) pairs of one good in the order the priority lists them.
// Callers may pass a smaller capacity to test the limit.
std::vector<std::pair<int, int>> Pairs(const CBuildingSupplyPriority& p, int good, int capacity = 8)
{
    // One entry more than the capacity that is passed on. With capacity 8, pairs[8] lies beyond
    // the room the callee was told about and must still hold -1 afterwards.
    std::vector<CBuildingSupplyPriority::SConsumer> pairs(size_t(capacity) + 1, {-1, -1});
    const int n = p.GetConsumersOfGood(good, pairs.data(), capacity);
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < n; ++i)
        out.push_back({pairs[size_t(i)].m_iBuildingType, pairs[size_t(i)].m_iShare});
    EXPECT_EQ(pairs[size_t(capacity)].m_iBuildingType, -1) << "wrote past the caller's room";
    return out;
}

// Keeps the values of the program's configuration sections and puts them
// back when it goes, so that a test may load a file into them and leave the
// code's own defaults to the tests after it.
class CKeptSections
{
public:
    // Saving happens here, so an object must be made before the test loads its file; made later,
    // it would keep the loaded values instead of the defaults.
    explicit CKeptSections(std::vector<std::string> sections)
        : m_Sections(std::move(sections))
    {
        for (const std::string& section : m_Sections)
            CConfigManager::GetInstance()->SaveSection(section.c_str(), Path(section).c_str());
    }
    // Runs also when a failed ASSERT leaves the test early. Each file is read back before it is
    // removed, since it is the only copy of the old values.
    ~CKeptSections()
    {
        for (const std::string& section : m_Sections)
        {
            CConfigManager::GetInstance()->LoadFile(Path(section).c_str());
            std::filesystem::remove(Path(section));
        }
    }
    // A copy would restore the sections a second time, from files that the first destructor has
    // already removed.
    CKeptSections(const CKeptSections&) = delete;
    CKeptSections& operator=(const CKeptSections&) = delete;

private:
    // Saving and restoring work out the same name from the process id and the section, so no path
    // needs storing. The process id keeps test programs running side by side from overwriting each
    // other's files; two live objects for one section in the same process would share a file.
    static std::string Path(const std::string& section)
    {
        return (std::filesystem::temp_directory_path() /
                ("ks-kept-" + std::to_string(::getpid()) + "-" + section + ".cfg"))
            .string();
    }
    std::vector<std::string> m_Sections;
};
}  // namespace

TEST(GoodTransportPriorityTest, PeoplesStartFromTheirOrders)
{
    RegisterPersistentClasses();
    const CGoodTransportPriority roman(0);
    // The complete order is spelled out because the tests below count on it: 28 goods, 22 in
    // front, 3 at the end and good 1 not listed.
    EXPECT_EQ(Order(roman), (std::vector<int>{22, 32, 7, 31, 28, 25, 2, 27, 24, 21, 15, 10, 33, 20,
                                              14, 18, 29, 36, 16, 12, 9, 11, 8, 34, 4, 37, 30, 3}));
    const CGoodTransportPriority viking(1);
    EXPECT_EQ(viking.GetListedCount(), 29);
    // Places count from 1, and 0 means that the good is not listed.
    EXPECT_EQ(viking.GetPosition(5), 7);
    EXPECT_EQ(Order(viking).back(), 23);
    const CGoodTransportPriority maya(2);
    EXPECT_EQ(maya.GetListedCount(), 30);
    EXPECT_EQ(Order(maya).back(), 3);
    // Numbers without an order of their own give an empty list, but the object still counts as
    // valid.
    for (int people : {3, 4, -1})
    {
        const CGoodTransportPriority none(people);
        EXPECT_EQ(none.GetListedCount(), 0) << people;
        EXPECT_TRUE(Order(none).empty());
        EXPECT_TRUE(none.IsValid());
    }
}

TEST(GoodTransportPriorityTest, MoveGoodTable)
{
    struct SCase
    {
        const char* name;
        int good;
        int delta;
        std::vector<int> expectedFirst;  // the first five of the Roman order afterwards
        int expectedLast;
    };
    // Delta 0 moves a good to the top and 100 to the bottom, with the goods in between closing up;
    // other deltas swap it with the good that many places away. Good 32 at place 2 with +1 trades
    // with 7 at place 3. Good 22 at place 1 with -5 would need a partner at place -4, so nothing
    // changes.
    const SCase cases[] = {
        {"first up", 22, -1, {22, 32, 7, 31, 28}, 3},
        {"last down", 3, +1, {22, 32, 7, 31, 28}, 3},
        {"first to top", 22, 0, {22, 32, 7, 31, 28}, 3},
        {"last to bottom", 3, 100, {22, 32, 7, 31, 28}, 3},
        {"third to bottom", 7, 100, {22, 32, 31, 28, 25}, 7},
        {"fifth to top", 28, 0, {28, 22, 32, 7, 31}, 3},
        {"second down", 32, +1, {22, 7, 32, 31, 28}, 3},
        {"no good", 0, 0, {22, 32, 7, 31, 28}, 3},
        {"beyond the goods", 38, 0, {22, 32, 7, 31, 28}, 3},
        {"not listed to top", 1, 0, {22, 32, 7, 31, 28}, 3},
        {"not listed to bottom", 1, 100, {22, 32, 7, 31, 28}, 3},
        {"swap partner missing", 22, -5, {22, 32, 7, 31, 28}, 3},
    };
    for (const SCase& c : cases)
    {
        // A new object for every case, so that the moves do not add up and each expectation starts
        // from the untouched Roman order.
        CGoodTransportPriority p(0);
        p.MoveGood(c.good, c.delta);
        const std::vector<int> order = Order(p);
        // Has to stop the test on failure: the next lines read the first five entries and the last
        // one.
        ASSERT_EQ(order.size(), 28u) << c.name;
        EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), c.expectedFirst) << c.name;
        EXPECT_EQ(order.back(), c.expectedLast) << c.name;
        // Good 1 is not in the Roman order. The two "not listed" cases must not slip it in, and no
        // other move may give it a place.
        EXPECT_EQ(p.GetPosition(1), 0) << c.name;
    }
}

TEST(GoodTransportPriorityTest, OrderNeverWritesPastTheCallersRoom)
{
    const CGoodTransportPriority roman(0);
    // Eleven slots, of which only ten are announced. The tenth Roman good is 21, and the eleventh
    // slot must keep its -1.
    std::vector<int32_t> order(11, -1);
    EXPECT_EQ(roman.GetOrder(order.data(), 10), 10);
    EXPECT_EQ(order[9], 21);
    EXPECT_EQ(order[10], -1);
}

TEST(GoodTransportPriorityTest, StoredFormRoundTripsAndRefusesOtherVersions)
{
    CGoodTransportPriority p(1);
    // Moves good 5 from place 7 to the top, so the stored order differs from the Viking default
    // and a load that fell back to the default would be noticed.
    p.MoveGood(5, 0);
    const std::string text = Stored(p);
    const CGoodTransportPriority back = Loaded<CGoodTransportPriority>(text);
    EXPECT_EQ(Order(back), Order(p));
    EXPECT_EQ(Stored(back), text);

    // class id, version, valid flag, count, width, element count.
    const std::string head = " 67  1  1  3  2 ";
    // One place per good, starting with good 0: good 1 has place 2, good 2 place 3 and good 3
    // place 1, which read by place gives 3, 1, 2.
    const std::string body = " 0  2  3  1 ";
    EXPECT_EQ(Order(Loaded<CGoodTransportPriority>(head + " 4 " + body)), (std::vector<int>{3, 1, 2}));
    EXPECT_THROW(Loaded<CGoodTransportPriority>(" 67  2  1  3  2  4 " + body), CKZInvalidMapException);
    EXPECT_THROW(Loaded<CGoodTransportPriority>(" 67  0  1  3  2  4 " + body), CKZInvalidMapException);
    // Five elements are announced but the stream holds four, so reading runs out of text.
    EXPECT_THROW(Loaded<CGoodTransportPriority>(head + " 5 " + body), CKZInvalidMapException) << "short stream";

    // Forty elements, two more than there are goods. Good 36 gets place 1 and good 37 place 2,
    // while element 39 claims place 1 as well. Elements past good 37 must be dropped, or 39 would
    // compete for the first place.
    std::string forty = " 67  1  1  2  2  40 ";
    for (int i = 0; i < 40; ++i)
        forty += " " + std::to_string(i == 39 ? 1 : i == 37 ? 2 : i == 36 ? 1 : 0) + " ";
    const CGoodTransportPriority clipped = Loaded<CGoodTransportPriority>(forty);
    EXPECT_EQ(Order(clipped), (std::vector<int>{36, 37}));
}

TEST(GoodTransportPriorityTest, ConfiguredTiesKeepTheHigherGoodAndLeaveTheLastEntry)
{
    CConfigVar* log = CConfigManager::GetInstance()->FindVar("TransportPriority", "ROMAN_LOG");
    ASSERT_NE(log, nullptr);
    // The configured place is read when the priority is constructed, so it has to be set before p
    // exists. Log and stone now both ask for place 2, and nobody holds place 1.
    log->SetInt(2);  // the place of stone
    const CGoodTransportPriority p(0);
    // The variable belongs to the whole program. It is put back before any expectation, so that
    // later tests see the usual Roman order.
    log->SetInt(1);
    std::vector<int32_t> order(28, -7);
    // The order closes up over the empty place 1: of 28 goods only 27 are written, stone first,
    // and the last slot keeps its -7.
    p.GetOrder(order.data(), 28);
    EXPECT_EQ(order[0], 32) << "stone (32) wins place 2 over log (22)";
    EXPECT_EQ(order[1], 7);
    EXPECT_EQ(order[27], -7);
}

TEST(BuildingSupplyPriorityTest, PeoplesListTheirConsumers)
{
    const CBuildingSupplyPriority roman(0), viking(1), maya(2), dark(3);
    // Each pair is a building type and its share. A consumer with share 0 is still listed.
    EXPECT_EQ(Pairs(roman, 10), (std::vector<std::pair<int, int>>{{19, 0}, {20, 0}, {21, 0}, {22, 0}}));
    EXPECT_EQ(Pairs(maya, 10).size(), 5u);
    EXPECT_EQ(Pairs(maya, 10).back().first, 28);
    EXPECT_EQ(Pairs(viking, 22), (std::vector<std::pair<int, int>>{{3, 0}, {25, 0}}));
    EXPECT_TRUE(Pairs(roman, 22).empty());
    for (int good = 0; good < 38; ++good)
        EXPECT_TRUE(Pairs(dark, good).empty()) << good;
    EXPECT_EQ(Pairs(maya, 9).front(), (std::pair<int, int>{14, 0}));
    // All three peoples have type 17 as the fourth consumer of good 9, but each with a different
    // starting share.
    EXPECT_EQ(Pairs(maya, 9)[3], (std::pair<int, int>{17, 75}));
    EXPECT_EQ(Pairs(roman, 9)[3], (std::pair<int, int>{17, 85}));
    EXPECT_EQ(Pairs(viking, 9)[3], (std::pair<int, int>{17, 100}));
}

TEST(BuildingSupplyPriorityTest, ChangesStayWithinTheShareRange)
{
    struct SCase
    {
        const char* name;
        int good, type, first, second;
        int expected;  // the share of (good, type) afterwards, -1 for none
    };
    // Both deltas are applied one after the other, and the share is limited after each: 80 + 30
    // stops at 100, and the huge negative delta stops at 0 before 5 is added. In "huge deltas" the
    // second sum, 100 + 2147483647, does not fit an int and must still end at 100. Type 40 has no
    // entry and gets none, whereas type 21 has one and takes the new good 7 with 0 + 30 + 5 = 35.
    const SCase cases[] = {
        {"up to the top", 10, 21, 80, 30, 100},
        {"down to zero", 10, 21, 80, -200, 0},
        {"just inside", 10, 21, 80, 20, 100},
        {"huge deltas", 10, 21, 2147483647, 2147483647, 100},
        {"huge negative", 10, 21, -2147483647 - 1, 5, 5},
        {"type without entry", 10, 40, 30, 30, -1},
        {"new good for a type", 7, 21, 30, 5, 35},
        {"no good", 0, 21, 30, 0, -1},
        {"beyond the goods", 38, 21, 30, 0, -1},
    };
    for (const SCase& c : cases)
    {
        CBuildingSupplyPriority p(0);
        p.ChangePriority(c.good, c.type, c.first);
        p.ChangePriority(c.good, c.type, c.second);
        // Stays -1 when the type is not among the good's consumers, which tells "not listed" apart
        // from a share of 0.
        int share = -1;
        for (const auto& [type, value] : Pairs(p, c.good))
            if (type == c.type)
                share = value;
        EXPECT_EQ(share, c.expected) << c.name;
    }
}

TEST(BuildingSupplyPriorityTest, ConsumersNeverOverflowTheCallersRecord)
{
    // Commands can add coal to every consumer type the table has.
    CBuildingSupplyPriority p(2);
    // A change by 0 is enough to list the good for a type that has an entry; the shares stay as
    // they are.
    for (int type = 0; type < 90; ++type)
        p.ChangePriority(10, type, 0);
    EXPECT_EQ(Pairs(p, 10, 5).size(), 5u);
    // Shows that the loop really added consumers, so the call with room for 5 had more to give
    // than it could write.
    EXPECT_GT(Pairs(p, 10, 40).size(), 5u);
}

TEST(BuildingSupplyPriorityTest, StoredFormRoundTripsAndRefusesOtherVersions)
{
    CBuildingSupplyPriority p(2);
    p.ChangePriority(10, 21, 44);
    const std::string text = Stored(p);
    const CBuildingSupplyPriority back = Loaded<CBuildingSupplyPriority>(text);
    EXPECT_EQ(Stored(back), text);
    EXPECT_EQ(Pairs(back, 10), Pairs(p, 10));

    // After class id, version and the number of types comes each type with its number of goods and
    // the (good, share) pairs. Type 5 appears twice here, first with share 7 and then with 9.
    EXPECT_EQ(Pairs(Loaded<CBuildingSupplyPriority>(" 68  1  2  5  1  10  7  5  1  10  9 "), 10),
              (std::vector<std::pair<int, int>>{{5, 9}})) << "a type stored twice keeps its last goods";
    EXPECT_THROW(Loaded<CBuildingSupplyPriority>(" 68  2  0 "), CKZInvalidMapException);
    // Type 5 announces two goods but only one pair follows, so the text ends too early.
    EXPECT_THROW(Loaded<CBuildingSupplyPriority>(" 68  1  1  5  2  10  7 "), CKZInvalidMapException);
}

// The bundled configuration names only keys the code declares, gives every
// people's listed goods the places 1 to their count, and keeps every share
// within 0..100.
TEST(TransportConfigTest, BundledFileFeedsBothSections)
{
    const CKeptSections kept({"TransportPriority", "BuildingSupplyPriority"});
    CConfigManager* config = CConfigManager::GetInstance();
    // Counted before loading: a key in the file that the code never declared would make the
    // section grow.
    const int transportKeys = config->GetKeyCount("TransportPriority");
    const int supplyKeys = config->GetKeyCount("BuildingSupplyPriority");
    ASSERT_TRUE(config->LoadFile(KS_SOURCE_DIR "/data/Config/Transport.cfg"));
    EXPECT_EQ(config->GetKeyCount("TransportPriority"), transportKeys) << "a key the code does not know";
    EXPECT_EQ(config->GetKeyCount("BuildingSupplyPriority"), supplyKeys) << "a key the code does not know";
    EXPECT_EQ(transportKeys, 87);
    EXPECT_EQ(supplyKeys, 34);
    for (int people = 0; people < 3; ++people)
    {
        const CGoodTransportPriority p(people);
        // One counter per place, with index 0 left unused because places start at 1.
        std::vector<int> seen(size_t(p.GetListedCount()) + 1, 0);
        for (int good = 1; good < 38; ++good)
        {
            const int position = p.GetPosition(good);
            // Must stop the test when it fails, since the place is used as an index into the
            // counters.
            ASSERT_LE(position, p.GetListedCount()) << people << " " << good;
            if (position > 0)
                ++seen[size_t(position)];
        }
        // Every place taken exactly once means there are neither gaps nor ties, so no listed good
        // drops out of the order.
        for (int position = 1; position <= p.GetListedCount(); ++position)
            EXPECT_EQ(seen[size_t(position)], 1) << people << " place " << position;
        const CBuildingSupplyPriority s(people);
        for (int good = 1; good < 38; ++good)
            for (const auto& [type, share] : Pairs(s, good))
                EXPECT_TRUE(share >= 0 && share <= 100) << type;
        // Without the file the first bread consumer starts at share 0, as the Roman, Viking and
        // Maya defaults have it in the test of the listed consumers.
        EXPECT_GT(Pairs(s, 9)[0].second, 0) << "the mines get bread";
    }
}

// Both priorities write exactly what they read: the class id, the version,
// then their own fields in the stored order.
TEST(PriorityStoredTextTest, LoadedTextsAreWrittenBackUnchanged)
{
    RegisterPersistentClasses();
    // Two types: 5 with good 10 at share 7, and 9 with good 10 at share 3 and good 20 at share 4.
    const std::string supply = " 68  1  2  5  1  10  7  9  2  10  3  20  4 ";
    const CBuildingSupplyPriority s = Loaded<CBuildingSupplyPriority>(supply);
    EXPECT_EQ(Stored(s), supply);
    EXPECT_EQ(Pairs(s, 10), (std::vector<std::pair<int, int>>{{5, 7}, {9, 3}}));
    EXPECT_EQ(Stored(Loaded<CBuildingSupplyPriority>(" 68  1  2  9  2  20  4  10  3  5  1  10  7 ")), supply)
        << "types and goods are written in ascending order";

    // Every value is written with a blank on both sides, as the stored form has it, because the
    // texts are compared character by character.
    std::string positions;
    for (int i = 0; i < GOOD_COUNT; ++i)
        positions += i < 4 ? " " + std::to_string((std::vector<int>{0, 2, 3, 1})[size_t(i)]) + " " : " 0 ";
    const std::string transport = " 67  1  1  3  2  38 " + positions;
    EXPECT_EQ(Stored(Loaded<CGoodTransportPriority>(transport)), transport);
    // Only four places are given; the other 34 goods are filled up with 0 when the object is
    // stored.
    EXPECT_EQ(Stored(Loaded<CGoodTransportPriority>(" 67  1  1  3  2  4  0  2  3  1 ")), transport)
        << "a short block is written in full";
}
