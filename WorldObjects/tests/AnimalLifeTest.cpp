// One land animal's decisions driven by chosen draws of the game random
// generator, fleeing from a settler, and its stored record damaged one
// field at a time.

#include "WorldObjects/tests/AnimalFixture.h"

#include <sstream>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "WorldObjects/Animal/LandAnimal.h"
#include "WorldCore/MovingEntity.h"
#include "WorldCore/GridGeometry.h"
#include "Pathing/PathServices.h"

namespace
{
const char* const ALL_GRASS = "size 64\nfill ground 16\n";

std::string Config()
{
    return AnimalConfig("", AnimalSection("ANIMAL_BOAR", 4, 1) + AnimalSection("ANIMAL_FOX", 2, 0) +
                                AnimalSection("ANIMAL_DEERFE", 4, 1, 1) + AnimalSection("ANIMAL_WOLF", 4, 0));
}

// Sets the game random state so that the next draw is d (upper 16 bits).
void NextDrawIs(uint32_t d)
{
    // Newton's method finds the inverse of the odd multiplier modulo 2^32. An odd number times
    // itself is 1 modulo 8, so the first guess is right in 3 bits, and each round doubles that: 6,
    // 12, 24, then past 32.
    uint32_t inverse = 1812433253u;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 1812433253u * inverse;
    // Undoes one generator step of the form state * 1812433253 + 1, so that step yields d in the
    // upper half and 0x1234 in the lower. Values of d above 65535 lose their high bits in the
    // shift.
    g_pGameInfoRecord->m_uRandomState = ((d << 16 | 0x1234u) - 1u) * inverse;
}

// Null both for an id without an entity and for an entity that is no land animal, so callers can
// test for either with one check.
CLandAnimal* AnimalOf(int id) { return dynamic_cast<CLandAnimal*>(g_pMapObjectMgr->GetEntity(id)); }

// Buckets until the entity's next update. Adding RING_SIZE before the modulo keeps the result from
// going negative once the ring has wrapped: with the current bucket at RING_SIZE - 2 and the
// entity in bucket 3 the delay is 5.
int DelayOf(const IAnimatedEntity& entity)
{
    return (entity.GetRingBucket() - g_pMapObjectMgr->GetCurrentBucket() + CMapObjectMgr::RING_SIZE) %
           CMapObjectMgr::RING_SIZE;
}

TEST(LandAnimalLifeTest, DecisionsFollowTheDraw)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(Config());
    game.Init();
    struct SCase
    {
        uint32_t m_uDraw;
        int m_iState;
        uint8_t m_byTask;
        bool m_bMoves;
    };
    // The draws sit on both sides of each threshold: up to 19659 idles, 19660 to 45874 stands,
    // 45875 and above walks, which is about 30, 40 and 30 percent of the 65536 values.
    const SCase cases[] = {
        {0, AnimalState::IDLE, AnimalTask::IDLE, false},
        {19659, AnimalState::IDLE, AnimalTask::IDLE, false},
        {19660, AnimalState::STANDING, AnimalTask::STAND, false},
        {45874, AnimalState::STANDING, AnimalTask::STAND, false},
        {45875, AnimalState::WALKING, AnimalTask::WALK, true},
        {65535, AnimalState::WALKING, AnimalTask::WALK, true},
    };
    for (const SCase& c : cases)
    {
        const int id = g_cAnimalMgr.AddAnimal(30, 30, 6);
        CLandAnimal* fox = AnimalOf(id);
        // Set after the animal is added and directly before the decision, so that the decision is
        // what consumes the chosen draw.
        NextDrawIs(c.m_uDraw);
        fox->ChooseNextAction();
        EXPECT_EQ(fox->GetState(), c.m_iState) << c.m_uDraw;
        EXPECT_EQ(fox->GetTaskCode(), c.m_byTask) << c.m_uDraw;
        // A walk changes the map position within the decision itself, not when the step's time has
        // passed.
        EXPECT_EQ(fox->GetPosition() != int32_t(PackMapPos(30, 30)), c.m_bMoves) << c.m_uDraw;
        if (c.m_byTask == AnimalTask::IDLE)
        {
            // An idling animal is next updated after as many ticks as its current part has frames.
            EXPECT_EQ(DelayOf(*fox), fox->GetFrameCount()) << c.m_uDraw;
        }
        if (c.m_byTask == AnimalTask::STAND)
        {
            // The wait of a standing animal varies, so a range is checked and not one value.
            EXPECT_GE(DelayOf(*fox), 10) << c.m_uDraw;
            EXPECT_LE(DelayOf(*fox), 13) << c.m_uDraw;
        }
        if (c.m_bMoves)
        {
            EXPECT_EQ(DelayOf(*fox), CAnimal::SPEED) << c.m_uDraw;
        }
        // The manager finds the animal by id to correct its counts, so this comes before the
        // entity is deleted. Both are needed for the next case to start with an equal population
        // and the cell (30, 30) free.
        g_cAnimalMgr.RemoveAnimal(id);
        g_pMapObjectMgr->DeleteEntity(id);
    }
}

// The least a settler needs to be seen by an animal: a kind, an owner and a place on the map. It
// does nothing when updated, so it stays where the test puts it.
class CThreat : public IMovingEntity
{
public:
    explicit CThreat(int id, int player = 1) : IMovingEntity(id)
    {
        m_byKind = EntityKind::SETTLER;
        // The entity's own race is 0 for both players, so a test that tells them apart by race
        // does it through g_aPlayerRecords.
        SetPlayerAndRace(player, 0);
    }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
    void LogicUpdate() override {}
};

TEST(LandAnimalLifeTest, ShyAnimalFleesFiveStepsBeforeChoosingAgain)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(Config());
    game.Init();
    auto* settler = new CThreat(g_pMapObjectMgr->GetFreeEntityId());
    // Four cells west of where the deer is added.
    settler->PlaceOnMap(int32_t(PackMapPos(26, 30)));
    CLandAnimal* deer = AnimalOf(g_cAnimalMgr.AddAnimal(30, 30, 4));
    deer->ChooseNextAction();  // first decision while calm: no look yet
    EXPECT_EQ(deer->GetThreatPosition(), -1);
    std::vector<int> steps;
    std::vector<int> directions;
    // The fifth decision ends the flight and leaves the counter at -1. The sixth still finds the
    // settler and starts a new flight at 1.
    for (int i = 0; i < 6; ++i)
    {
        deer->ChooseNextAction();
        EXPECT_EQ(deer->GetState(), AnimalState::FLEEING);
        steps.push_back(deer->GetFleeSteps());
        directions.push_back(deer->GetFleeDirection());
    }
    EXPECT_EQ(deer->GetThreatPosition(), int32_t(PackMapPos(26, 30)));
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, -1, 1}));
    // One flight keeps its first direction. The sixth entry belongs to the next flight and may
    // differ, so the loop stops before it.
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(directions[size_t(i)], directions[0]);
    // Away from the settler: east of it, fleeing goes east-ish (0, 1 or 5).
    EXPECT_TRUE(directions[0] == 0 || directions[0] == 1 || directions[0] == 5) << directions[0];
    // The distance was 30 - 26 = 4 at the start, so the flight must have gained ground.
    EXPECT_GT(GetPackedDistance(deer->GetPosition(), settler->GetPosition()), 4);
}

TEST(LandAnimalLifeTest, ARaceBoundAnimalFearsOnlyPlayersOfOtherRaces)
{
    CAnimalGame game(ALL_GRASS);
    // The same race as the last argument of the jaguar's section below, which makes player 1 its
    // own people.
    g_aPlayerRecords[1].m_iRace = 2;
    g_aPlayerRecords[2].m_iRace = 0;
    game.Configure(AnimalConfig("    SEARCH_RAD = 6\r\n", AnimalSection("ANIMAL_JAGUAR", 4, 0, 1, 2)));
    // Bits 0 and 2, for the races of the two players above.
    game.Init(0x5);
    auto* maya = new CThreat(g_pMapObjectMgr->GetFreeEntityId(), 1);
    maya->PlaceOnMap(int32_t(PackMapPos(28, 30)));
    CLandAnimal* jaguar = AnimalOf(g_cAnimalMgr.AddAnimal(30, 30, 8));
    // The settler stands two cells away, well inside the radius of 6, so distance cannot be what
    // spares it.
    EXPECT_FALSE(jaguar->FindThreat());
    EXPECT_EQ(jaguar->GetThreatPosition(), -1);
    // A Roman beyond the search radius is no threat; within it he is.
    auto* roman = new CThreat(g_pMapObjectMgr->GetFreeEntityId(), 2);
    // 37 - 30 = 7 cells, one more than SEARCH_RAD.
    roman->PlaceOnMap(int32_t(PackMapPos(37, 30)));
    EXPECT_FALSE(jaguar->FindThreat());
    roman->RemoveFromMap();
    // 36 - 30 = 6 cells: the radius itself still counts as near.
    roman->PlaceOnMap(int32_t(PackMapPos(36, 30)));
    EXPECT_TRUE(jaguar->FindThreat());
    EXPECT_EQ(jaguar->GetThreatPosition(), int32_t(PackMapPos(36, 30)));
}

TEST(LandAnimalLifeTest, EventsDoNotInterruptAnAnimal)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(Config());
    game.Init();
    CLandAnimal* boar = AnimalOf(g_cAnimalMgr.AddAnimal(20, 20, 1));
    boar->PostEvent(CEntityEvent{});
    ASSERT_EQ(boar->GetEvents().size(), 1u);
    // The event waits in the queue until the animal is updated. It is then taken out and marked as
    // refused, and the animal lives on.
    for (int i = 0; i < 3; ++i)
        game.Tick();
    EXPECT_TRUE(boar->GetEvents().empty());
    EXPECT_TRUE(boar->HasStateFlags(EntityFlag::EVENT_REFUSED));
    EXPECT_FALSE(boar->IsKilled());
}

// The record's fields as numbers, so that one can be changed.
std::vector<std::string> Fields(const std::string& record)
{
    // Splitting at white space makes each stored number one field, whatever the spacing between
    // them was.
    std::istringstream in(record);
    std::vector<std::string> fields;
    for (std::string f; in >> f;)
        fields.push_back(f);
    return fields;
}

std::string Join(const std::vector<std::string>& fields)
{
    // Two numbers that precede the record in the chunk text. They are added after a field was
    // changed, so they do not shift the positions used below.
    std::string text = " 1  1 ";
    for (const std::string& f : fields)
        text += " " + f + " ";
    return text;
}

// Field positions counted from the record's end (the last is 1).
namespace FromEnd
{
// Subtract these from the record's size to get an index: in a record of n fields the part is at n
// - 3. Fields appended to the stored animal shift them all.
constexpr int PART = 3;
constexpr int FLEE_DIRECTION = 5;
constexpr int LAND_VERSION = 11;
constexpr int STATE = 12;
constexpr int FRAME_COUNT = 16;
constexpr int SPEED = 19;
constexpr int ANIMAL_VERSION = 21;
}  // namespace FromEnd
// These two are zero-based indices from the record's front, unlike the ones above.
constexpr int TYPE = 3;
constexpr int KIND = 6;

TEST(LandAnimalLifeTest, StoredRecordIsCheckedFieldByField)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(Config());
    game.Init();
    const int id = g_cAnimalMgr.AddAnimal(20, 20, 1);
    // Lets the animal live for a while, so that the record is not just that of a freshly added
    // one.
    for (int i = 0; i < 30; ++i)
        game.Tick();
    CPersistOutStream out;
    g_pMapObjectMgr->GetEntity(id)->Store(out);
    const std::vector<std::string> record = Fields(out.str());
    // The record is loaded again under the same id and position, so the original has to give up
    // both first.
    g_pMapObjectMgr->GetEntity(id)->RemoveFromMapIfPlaced();
    g_pMapObjectMgr->DeleteEntity(id);
    // Guards the field positions: if the layout shifts at the front, the test stops here instead
    // of damaging the wrong field below.
    ASSERT_EQ(record[size_t(KIND)], "128");

    // Works on a copy, so each case differs from the stored record in one field.
    auto with = [&](int index, const std::string& value) {
        std::vector<std::string> f = record;
        f[size_t(index)] = value;
        return f;
    };
    auto fromEnd = [&](int back, const std::string& value) { return with(int(record.size()) - back, value); };
    struct SCase
    {
        const char* m_pName;
        std::vector<std::string> m_Fields;
        bool m_bLoads;
    };
    // Most limits are tried on both sides: type 16 loads and 17 does not, and likewise part 4 and
    // 5, flee direction 5 and 6, state 5 and 6.
    const SCase cases[] = {
        {"as stored", record, true},
        {"type 16", with(TYPE, "16"), true},
        {"type 17", with(TYPE, "17"), false},
        {"not an animal", with(KIND, "1"), false},
        {"last part", fromEnd(FromEnd::PART, "4"), true},
        {"part past the list", fromEnd(FromEnd::PART, "5"), false},
        {"flee direction 5", fromEnd(FromEnd::FLEE_DIRECTION, "5"), true},
        {"flee direction 6", fromEnd(FromEnd::FLEE_DIRECTION, "6"), false},
        {"flee direction -2", fromEnd(FromEnd::FLEE_DIRECTION, "-2"), false},
        {"dead", fromEnd(FromEnd::STATE, "5"), true},
        {"state 6", fromEnd(FromEnd::STATE, "6"), false},
        {"land version 4", fromEnd(FromEnd::LAND_VERSION, "4"), false},
        {"animal version 1", fromEnd(FromEnd::ANIMAL_VERSION, "1"), false},
        {"animal version 3", fromEnd(FromEnd::ANIMAL_VERSION, "3"), false},
    };
    for (const SCase& c : cases)
    {
        const std::string text = Join(c.m_Fields);
        if (!c.m_bLoads)
        {
            EXPECT_THROW(g_cAnimalMgr.LoadChunkText(text.data(), text.size()), CKZInvalidMapException) << c.m_pName;
            // A refused record must not leave a half-loaded animal behind under its id.
            EXPECT_EQ(g_pMapObjectMgr->GetEntity(id), nullptr) << c.m_pName;
            continue;
        }
        EXPECT_NO_THROW(g_cAnimalMgr.LoadChunkText(text.data(), text.size())) << c.m_pName;
        ASSERT_NE(AnimalOf(id), nullptr) << c.m_pName;
        // Frees the id; otherwise the next refused record would find this animal still there.
        g_pMapObjectMgr->DeleteEntity(id);
    }
}

TEST(LandAnimalLifeTest, LoadingRebuildsWhatFeedsDivisionsAndOlderVersionsLoad)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(Config());
    game.Init();
    const int id = g_cAnimalMgr.AddAnimal(20, 20, 1);
    CPersistOutStream out;
    g_pMapObjectMgr->GetEntity(id)->Store(out);
    const std::vector<std::string> record = Fields(out.str());
    g_pMapObjectMgr->DeleteEntity(id);
    const size_t n = record.size();

    std::vector<std::string> zeroed = record;
    // A stored speed of 0 must come back as 1, and a frame count of 0 is taken anew from the job
    // list entry of the stored part, here part 2.
    zeroed[n - FromEnd::SPEED] = "0";
    zeroed[n - FromEnd::FRAME_COUNT] = "0";
    zeroed[n - FromEnd::PART] = "2";
    std::string text = Join(zeroed);
    g_cAnimalMgr.LoadChunkText(text.data(), text.size());
    CLandAnimal* loaded = AnimalOf(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSpeed(), 1);
    EXPECT_EQ(loaded->GetFrameCount(), loaded->GetOwnJobList()[2].m_byFrameCount);
    EXPECT_GT(loaded->GetFrameCount(), 0);
    g_pMapObjectMgr->DeleteEntity(id);

    // Version 1 of the land animal's part: no last position, no part index,
    // no stuck and wrong-land counters.
    std::vector<std::string> older(record.begin(), record.end() - 4);
    // Still counted with the full length n: the cut is at the end, so the index of an earlier
    // field is unchanged.
    older[n - FromEnd::LAND_VERSION] = "1";
    text = Join(older);
    g_cAnimalMgr.LoadChunkText(text.data(), text.size());
    loaded = AnimalOf(id);
    ASSERT_NE(loaded, nullptr);
    // Fields that the old version lacks get their starting values: part 0, no last position (-1)
    // and a counter of 0.
    EXPECT_EQ(loaded->GetJobPart(), 0);
    EXPECT_EQ(loaded->GetLastPosition(), -1);
    EXPECT_EQ(loaded->GetStuckCounter(), 0);
}
}  // namespace
