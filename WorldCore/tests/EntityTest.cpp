/*
 * Checks what map objects do from creation to death: queueing and handling events, moving step by
 * step, healing, being placed on the map, selected by a box, killed, stored and loaded. Probes
 * register under a free id in the object manager's table, and ticks of that manager wake them. The
 * storing tests write a probe to text, delete it so that its id is free again, then load the text
 * or a damaged copy. A load that fails must leave the table slot empty, and several tests check
 * this after the throw.
 */
#include "EntityTestFixture.h"

#include <sstream>

#include "AI/EntityAIInfo.h"
#include "BaseLib/PersistStream.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/WalkingBase.h"
#include "WorldCore/BoxSelectionState.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/tests/PassOnSelection.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
using EntityTest = EntityTestFixture;

TEST_F(EntityTest, ProcessEventsReportsWhetherTheLastEventWasAccepted)
{
    struct SCase { std::vector<int> types; bool result; };
    // The probe refuses type 9 by setting a state flag. {9, 1} must still give true, so a refusal
    // may not carry over to the next event, and {1, 9} gives false because the last event decides.
    // An empty queue counts as not accepted.
    const SCase cases[] = {{{}, false}, {{1}, true}, {{1, 9}, false}, {{9, 1}, true}, {{9}, false}};
    for (const SCase& c : cases)
    {
        CProbeEntity* e = NewProbe();
        e->m_iRefusedType = 9;
        for (int type : c.types)
            e->PostEvent(CEntityEvent(type, type * 10));
        EXPECT_EQ(e->ProcessEvents(), c.result) << c.types.size();
        ASSERT_EQ(e->m_Handled.size(), c.types.size());
        for (size_t i = 0; i < c.types.size(); ++i)
            EXPECT_EQ(e->m_Handled[i].m_iType, c.types[i]);
        EXPECT_TRUE(e->GetEvents().empty());
    }
}

TEST_F(EntityTest, TwoEventsInOneTickScheduleOnceAndAreHandledNextTickOldestFirst)
{
    CProbeEntity* e = NewProbe();
    e->PostEvent(CEntityEvent(4, 1));
    e->PostEvent(CEntityEvent(5, 2));
    // The first post schedules the probe into bucket 1 and the second finds it already scheduled,
    // so the bucket holds it once. The first tick does not reach bucket 1, the second does, and
    // one wake-up then handles both events.
    EXPECT_EQ(e->GetRingBucket(), 1);
    EXPECT_EQ(m_pMgr->GetUpdateBucket(1).size(), 1u);
    Ticks(1);
    EXPECT_TRUE(e->m_Handled.empty());
    Ticks(1);
    ASSERT_EQ(e->m_Handled.size(), 2u);
    EXPECT_EQ(e->m_Handled[0], CEntityEvent(4, 1));
    EXPECT_EQ(e->m_Handled[1], CEntityEvent(5, 2));
}

TEST_F(EntityTest, AdvanceStepCountsTheBegunStepAs256)
{
    struct SCase { uint8_t remainder; int amount; uint8_t after; };
    // A stored 255 stands for a full step of 256, so 1 off leaves 255 and 254 off leaves 2. An
    // amount that reaches the stored value ends the step: 255 off 255 gives 0, not 1. Other
    // remainders subtract plainly, 10 less 3 being 7, and an amount of 300 stops at 0 instead of
    // wrapping.
    const SCase cases[] = {{255, 1, 255}, {255, 254, 2}, {255, 255, 0}, {255, 300, 0},
                           {10, 10, 0},   {10, 3, 7},    {0, 0, 0}};
    CProbeEntity* e = NewProbe();
    for (const SCase& c : cases)
    {
        e->m_byStepRemainder = c.remainder;
        e->AdvanceStep(c.amount);
        EXPECT_EQ(e->m_byStepRemainder, c.after) << int(c.remainder) << " by " << c.amount;
    }
    e->BeginStep();
    EXPECT_EQ(e->m_byStepRemainder, 255);
}

TEST_F(EntityTest, HealIsCappedAt255)
{
    CProbeEntity* e = NewProbe();
    e->SetHealth(250);
    e->Heal(3);
    EXPECT_EQ(e->GetHealth(), 253);
    // 253 + 100 is 353, more than the 255 limit, so the result is the limit and not a wrapped
    // small number.
    e->Heal(100);
    EXPECT_EQ(e->GetHealth(), 255);
}

TEST_F(EntityTest, StoredEntityLoadsWithItsIdSerialFlagsBucketAndEvents)
{
    CProbeEntity* e = NewProbe(4);
    e->SetPlayerAndRace(3, 2);
    e->SetHealth(77);
    e->SetPosition(int32_t(PackMapPos(12, 34)));
    e->SetStateFlags(EntityFlag::VISIBLE | EntityFlag::EVENT_REFUSED);
    e->m_wAnimation = 300;
    e->m_byDirection = 4;
    e->m_byStepRemainder = 255;
    // Scheduled before the posts on purpose: events for an entity that already waits in a bucket
    // do not move it, so bucket 9 is what gets stored and expected below.
    e->ScheduleUpdate(9);
    e->PostEvent(CEntityEvent(3, 1, 2, 3, 4));
    e->PostEvent(CEntityEvent(17, -1));
    // These links are made up. Grid links are not part of the stored text, so the loaded probe has
    // to come back as not linked.
    e->SetGridLink(5, 6);
    CPersistOutStream out;
    e->Store(out);
    const int id = e->GetId();
    const int32_t serial = e->GetSerial();
    const uint32_t flags = e->GetStateFlags();
    // The id has to be free before the load, because a text whose id is still held by a live
    // entity is refused. All values needed for the comparison are copied out first.
    m_pMgr->DeleteEntity(id);

    CPersistInStream in(out.str());
    // The pointer is released because the entity table owns the loaded probe from here on. Keeping
    // the unique_ptr would delete it a second time.
    CPersistence* loaded = CPersistence::CreateFromStream(in).release();
    auto* probe = dynamic_cast<CProbeEntity*>(loaded);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(m_pMgr->GetEntity(id), probe);
    EXPECT_EQ(probe->GetSerial(), serial);
    EXPECT_EQ(probe->GetStateFlags(), flags);
    EXPECT_EQ(probe->GetRingBucket(), 9);
    EXPECT_EQ(probe->GetPlayer(), 3);
    EXPECT_EQ(probe->GetRace(), 2);
    EXPECT_EQ(probe->GetHealth(), 77);
    EXPECT_EQ(probe->GetX(), 12);
    EXPECT_EQ(probe->GetY(), 34);
    EXPECT_EQ(probe->m_wAnimation, 300);
    EXPECT_EQ(probe->m_byDirection, 4);
    EXPECT_EQ(probe->m_byStepRemainder, 255);
    EXPECT_EQ(probe->m_iJobValue, 4);
    EXPECT_EQ(probe->GetGridPrev(), GRID_NOT_LINKED);
    ASSERT_EQ(probe->GetEvents().size(), 2u);
    EXPECT_EQ(probe->GetEvents()[0], CEntityEvent(3, 1, 2, 3, 4));
    EXPECT_EQ(probe->GetEvents()[1], CEntityEvent(17, -1));
}

TEST_F(EntityTest, DamagedEntityStreamsThrowAndLeaveNoTableEntry)
{
    CProbeEntity* e = NewProbe();
    CPersistOutStream out;
    e->Store(out);
    const std::string good = out.str();
    const int id = e->GetId();

    // The same id is still taken by the live entity.
    {
        // The failed load must not disturb the entity that already holds the slot, so the table
        // still has to return e.
        CPersistInStream in(good);
        EXPECT_THROW(CPersistence::CreateFromStream(in), CKZInvalidMapException);
        EXPECT_EQ(m_pMgr->GetEntity(id), e);
    }
    m_pMgr->DeleteEntity(id);
    const std::string prefix = " 4000  2  " + std::to_string(id) + " ";
    ASSERT_EQ(good.substr(0, prefix.size()), prefix);
    // The first nine characters are the class id and version, \" 4000  2 \", so substr(9) starts
    // at the id. The last six are two one-digit tokens, the job value and the walker flag, so the
    // cut text ends in the middle of the moving part. Ids 0 and 65535 are refused as entity ids.
    const std::string broken[] = {
        " 4000  3 " + good.substr(9),          // IEntity version 3
        good.substr(0, good.size() - 6),       // cut inside the moving part
        " 4000  2  0 " + good.substr(prefix.size()),      // id 0
        " 4000  2  65535 " + good.substr(prefix.size()),  // id 65535
    };
    for (const std::string& text : broken)
    {
        CPersistInStream in(text);
        EXPECT_THROW(CPersistence::CreateFromStream(in), CKZInvalidMapException) << text;
        EXPECT_EQ(m_pMgr->GetEntity(id), nullptr) << text;
    }
}

TEST_F(EntityTest, MovingEntityStoresAndLoadsItsOwnWalker)
{
    CProbeEntity* e = NewProbe();
    // The walker is released into the probe, and its text follows the probe's own, so the load has
    // to build a new walker of the same kind.
    e->SetWalker(CreateWalking(WalkKind::WORKER, 2).release(), true);
    CPersistOutStream out;
    e->Store(out);
    const int id = e->GetId();
    m_pMgr->DeleteEntity(id);

    CPersistInStream in(out.str());
    auto* probe = dynamic_cast<CProbeEntity*>(CPersistence::CreateFromStream(in).release());
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(probe->GetWalker(), nullptr);
    EXPECT_EQ(probe->GetWalker()->GetKind(), WalkKind::WORKER);

    // The walker flag is 0 or 1; anything else is damaged data.
    CPersistOutStream withoutWalker;
    probe->SetWalker(nullptr, false);
    probe->Store(withoutWalker);
    std::string text = withoutWalker.str();
    // Without a walker the flag is the last token. The assert makes sure the replacement below
    // hits that flag and nothing else.
    ASSERT_EQ(text.substr(text.size() - 3), " 0 ");
    text.replace(text.size() - 3, 3, " 2 ");
    m_pMgr->DeleteEntity(id);
    CPersistInStream bad(text);
    EXPECT_THROW(CPersistence::CreateFromStream(bad), CKZInvalidMapException);
    EXPECT_EQ(m_pMgr->GetEntity(id), nullptr);
}

// Notes which records were handed back, in order. It keeps bare pointers for comparing and neither
// frees nor reads them.
class CRecordingOwner : public IAIEntityInfoOwner
{
public:
    void DropEntityInfo(SEntityAIInfo* info) override { m_Dropped.push_back(info); }
    std::vector<SEntityAIInfo*> m_Dropped;
};

// Setting a new record and killing the entity must both report the old record to its owner, once
// each and in that order. The raw pointers serve only as identities, since the entity owns the
// records after the move.
TEST_F(EntityTest, AIRecordIsReleasedWhenReplacedAndWhenKilled)
{
    CRecordingOwner owner;
    CProbeEntity* e = NewProbe();
    auto first = std::make_unique<SEntityAIInfo>();
    first->m_pOwner = &owner;
    first->m_pTower = std::make_unique<CAIEntityInfoTower>();
    SEntityAIInfo* firstRaw = first.get();
    e->SetAIData(std::move(first));
    auto second = std::make_unique<SEntityAIInfo>();
    second->m_pOwner = &owner;
    SEntityAIInfo* secondRaw = second.get();
    e->SetAIData(std::move(second));
    EXPECT_EQ(owner.m_Dropped, std::vector<SEntityAIInfo*>{firstRaw});
    // The kill also has to come before the end of the test for the sake of the owner, a local
    // object that the second record still points to. The entity itself can still be read after
    // KillEntity.
    m_pMgr->KillEntity(e->GetId(), 0);
    EXPECT_EQ(owner.m_Dropped, (std::vector<SEntityAIInfo*>{firstRaw, secondRaw}));
    EXPECT_EQ(e->GetAIData(), nullptr);
}

// Three probes separate the cases: one with a selection mark and a grid link, one with neither,
// one with a group mask. Only the marked one may be reported to the selection and only the grouped
// one to the groups, so a plain entity causes no calls.
TEST_F(EntityTest, KillTakesTheEntityOutOfSelectionGroupsAndGrid)
{
    CRecordingEntityServices services;
    CProbeEntity* selected = NewProbe();
    CProbeEntity* plain = NewProbe();
    CProbeEntity* grouped = NewProbe();
    grouped->m_uGroupMask = 0x4;
    selected->SetStateFlags(EntityFlag::SELECTED_B);
    selected->SetPosition(int32_t(PackMapPos(20, 20)));
    UpdateEntityGridPos(selected);
    ASSERT_TRUE(selected->IsGridLinked());
    m_pMgr->KillEntity(selected->GetId(), 0);
    m_pMgr->KillEntity(plain->GetId(), 0);
    m_pMgr->KillEntity(grouped->GetId(), 0);
    EXPECT_EQ(services.m_Unselected, std::vector<int>{selected->GetId()});
    EXPECT_EQ(services.m_Ungrouped, std::vector<int>{grouped->GetId()});
    // Kills with 0 as second argument add neither a kill nor a loss to the statistics.
    EXPECT_TRUE(services.m_Counts.empty());
    EXPECT_FALSE(selected->IsGridLinked());
    EXPECT_EQ(GetEntityGridCell(1, 1).m_awCount[GridList::SETTLERS], 0);
}

// Adds a blank map of size 64 to the running game. The base fixture builds the game without a map,
// and placing an entity writes to a layer of the map.
class EntityOnMapTest : public EntityTestFixture
{
protected:
    void SetUp() override
    {
        EntityTestFixture::SetUp();
        CGameWorld::BuildNewWorld(SWorldMap::Blank(64));
    }
};

TEST_F(EntityOnMapTest, PlacingWritesTheMovingEntityLayerAndFilesTheEntity)
{
    CProbeEntity* e = NewProbe();
    // Starts the probe off the map, so that the cleared flag below is the work of PlaceOnMap and
    // not the initial state.
    e->SetStateFlags(EntityFlag::OFF_MAP);
    e->PlaceOnMap(int32_t(PackMapPos(17, 40)));
    const int cell = g_WorldManager.GetCellIndex(17, 40);
    EXPECT_EQ(e->GetMapIndex(), cell);
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(cell), e->GetId());
    EXPECT_FALSE(e->HasStateFlags(EntityFlag::OFF_MAP));
    EXPECT_EQ(GetEntityGridPosition(e->GetId()), int32_t(PackMapPos(17, 40)));

    // A position of -1 is ignored: the entity keeps its place instead of being taken off the map.
    e->PlaceOnMap(-1);  // stays where it is
    EXPECT_EQ(e->GetPosition(), int32_t(PackMapPos(17, 40)));

    // Undoes all that placing did: the map layer cell goes back to 0, the flag is set again, and
    // the grid forgets both link and position.
    e->RemoveFromMap();
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(cell), 0);
    EXPECT_TRUE(e->HasStateFlags(EntityFlag::OFF_MAP));
    EXPECT_FALSE(e->IsGridLinked());
    EXPECT_EQ(GetEntityGridPosition(e->GetId()), -1);
}

// The box being dragged, as the input processor hands it to the drawn units.
class CDraggedBox final : public CPassOnSelection
{
public:
    SBoxSelectionState* GetBox() override { return &m_Box; }
    const std::vector<uint16_t>* GetSelectedIds() const override { return nullptr; }
    SBoxSelectionState m_Box;
};

// Runs the box selection without a real screen. A headless graphics object of size 128 stands
// behind the global pointer, the local player is 1, and the box covers 0 to 400 by 0 to 300. Tests
// change the box through Box() and call SelectIfInBox on single units.
class BoxSelectionTest : public EntityTestFixture
{
protected:
    SBoxSelectionState& Box() { return m_Drag.m_Box; }

    void SetUp() override
    {
        EntityTestFixture::SetUp();
        m_Gfx.SetMapSize(128, 128);
        g_pLumenforge = &m_Gfx;
        LocalPlayer = 1;
        Box().Reset();
        Box().m_iLeft = 0;
        Box().m_iTop = 0;
        Box().m_iRight = 400;
        Box().m_iBottom = 300;
    }
    void TearDown() override
    {
        // The global points at a member of this fixture, so it is cleared before that member is
        // destroyed.
        g_pLumenforge = nullptr;
        Box().Reset();
        EntityTestFixture::TearDown();
    }

    // A box-selectable unit of the player with the settler category at (x, y).
    CProbeEntity* Unit(int player, uint32_t category, int x, int y)
    {
        CProbeEntity* e = NewProbe();
        e->SetPlayerAndRace(player, 0);
        e->SetStateFlags(EntityFlag::BOX_SELECTABLE | category);
        e->SetPosition(int32_t(PackMapPos(x, y)));
        return e;
    }

    CHeadlessLumenforge m_Gfx;
    CDraggedBox m_Drag;
    // Declared after m_Drag, so it is destroyed first and the service slot does not outlast the
    // box it points to.
    TScopedService<IGameSelection> m_BoxSlot{&m_Drag};
};

// A unit of category 2 has the filter value 0x30002. Mode 0 accepts it when its rank, the part
// above the low 16 bits, is higher than the filter's, so 3 beats 2 but not 4. Modes 0 and 1 ignore
// the lowest digits, so 0x30005 and 0x30009 match, while mode 2 refuses 0x30003. A unit that is
// taken writes its own value into the filter unless the filter is locked.
TEST_F(BoxSelectionTest, ModesFiltersAndTheBoxDecide)
{
    struct SCase
    {
        const char* name;
        int mode;
        uint32_t filter;
        bool locked;
        int player;
        uint32_t category;  // settler category in the state flags
        int x, y;
        bool selected;
        uint32_t filterAfter;
    };
    const SCase cases[] = {
        {"mode 0, lower filter rank matches", 0, 0x20000, false, 1, 2, 5, 5, true, 0x30002},
        {"mode 0, equal rank and group", 0, 0x30005, false, 1, 2, 5, 5, true, 0x30002},
        {"mode 0, higher filter rank", 0, 0x40000, false, 1, 2, 5, 5, false, 0x40000},
        {"mode 1 compares rank and group", 1, 0x30009, false, 1, 2, 5, 5, true, 0x30002},
        {"mode 2 compares everything", 2, 0x30003, false, 1, 2, 5, 5, false, 0x30003},
        {"locked filter stays", 0, 0x20000, true, 1, 2, 5, 5, true, 0x20000},
        {"other player", 0, 0, false, 2, 2, 5, 5, false, 0},
        {"outside the box", 0, 0, false, 1, 2, 100, 5, false, 0},
        {"box edge included", 0, 0, false, 1, 2, 13, 1, true, 0x30002},  // (400, 16)
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Filter and selection are set anew for each case because an accepted unit changes both.
        // Units of earlier cases still exist but are not asked again.
        Box().m_iMode = c.mode;
        Box().m_uFilter = c.filter;
        Box().m_bFilterLocked = c.locked;
        Box().m_Selection.clear();
        CProbeEntity* e = Unit(c.player, c.category, c.x, c.y);
        e->SelectIfInBox();
        EXPECT_EQ(Box().m_Selection.size(), c.selected ? 1u : 0u);
        EXPECT_EQ(Box().m_uFilter, c.filterAfter);
    }
}

TEST_F(BoxSelectionTest, OnlyBoxSelectableUnitsAndBuildingsAreConsidered)
{
    CProbeEntity* unit = Unit(1, 2, 5, 5);
    unit->ClearStateFlags(EntityFlag::BOX_SELECTABLE);
    unit->SelectIfInBox();
    EXPECT_TRUE(Box().m_Selection.empty());
    // The flag stays cleared, so the building is accepted for its kind alone. It sets the filter
    // to 0x10000, a lower rank than the 0x30000 of the settler above.
    unit->SetKind(EntityKind::BUILDING);
    unit->SelectIfInBox();
    EXPECT_EQ(Box().m_Selection, std::vector<uint16_t>{unit->GetId()});
    EXPECT_EQ(Box().m_uFilter, 0x10000u);
}
}  // namespace

// Pins the stored text token by token, because a changed order or width would make existing texts
// unreadable. Distinct values in neighbouring fields make a swap visible. Values that arise at run
// time, such as id, serial, flags and bucket, are read from the probe, while the rest are written
// out.
TEST_F(EntityTest, StoredMovingEntityTextIsFieldForField)
{
    CProbeEntity* e = NewProbe(6);
    e->SetPlayerAndRace(2, 1);
    e->SetHealth(40);
    e->SetPosition(int32_t(PackMapPos(3, 5)));
    e->m_byFrame = 9;
    e->m_byFrameExtra = 250;
    e->m_wAnimation = 65535;
    e->m_awAnimWords[0] = 1;
    e->m_awAnimWords[1] = 2;
    e->m_iAnimValue = -5;
    e->m_byDirection = 3;
    e->m_byStepRemainder = 255;
    e->SetActivity(Activity::WORKING);
    e->PostEvent(CEntityEvent(3, 1, 2, 3, 4));
    e->SetWalker(CreateWalking(WalkKind::SHIP, 0).release(), true);
    CPersistOutStream out;
    e->Store(out);

    auto field = [](int64_t value) { return " " + std::to_string(value) + " "; };
    // Player 2 and race 1 share one token, 0x21, with the player in the upper four bits. The flags
    // are written as a signed number, hence the cast.
    const std::string entity = field(CProbeEntity::CLASS_ID) + field(2) + field(e->GetId()) + field(0) +
                               field(PackMapPos(3, 5)) + field(40) + field(EntityKind::SETTLER) + field(0x21) +
                               field(int32_t(e->GetStateFlags())) + field(e->GetSerial());
    // The queue follows the bucket: a count of 1, then the event with two leading tokens, its type
    // 3 and its four values.
    const std::string animated = field(1) + field(9) + field(250) + field(65535) + field(1) + field(2) + field(-5) +
                                 field(e->GetRingBucket()) + field(1) + " 65  1  3  1  2  3  4 ";
    std::string walker = field(CWalkingBase::START_TAG) + field(1) + field(WalkKind::SHIP) +
                         field(static_cast<CWalkingBase*>(e->GetWalker())->GetWalkFlags()) + field(WalkState::STOPPED);
    for (int i = 0; i < 9; ++i)
        walker += field(0);
    walker += field(static_cast<CWalkingBase*>(e->GetWalker())->GetBaseFlags());
    for (int i = 0; i < 4; ++i)
        walker += field(0);
    walker += field(CWalkingBase::END_TAG);
    // In order: version 1, direction 3, step remainder 255, activity 10, the job value 6 from the
    // reschedule delay, then walker flag 1 and the walker itself.
    const std::string moving = field(1) + field(3) + field(255) + field(10) + field(6) + field(1) + walker;
    EXPECT_EQ(out.str(), entity + animated + moving);
}

namespace
{
// The stored text with its token at index replaced (every token is
// framed by one blank on each side).
std::string WithToken(const std::string& text, size_t index, const std::string& value)
{
    std::istringstream in(text);
    std::string token;
    std::string result;
    for (size_t i = 0; in >> token; ++i)
        result += " " + (i == index ? value : token) + " ";
    return result;
}
}  // namespace

TEST_F(EntityTest, EachPartAcceptsOnlyItsOwnVersionAndItsFlagValues)
{
    CProbeEntity* e = NewProbe();
    CPersistOutStream out;
    e->Store(out);
    const std::string good = out.str();
    const int id = e->GetId();
    m_pMgr->DeleteEntity(id);
    // Replacing the class id by itself must give the same text. This proves that the helper does
    // not alter the spacing, so a refusal below comes from the changed token alone.
    ASSERT_EQ(WithToken(good, 0, std::to_string(CProbeEntity::CLASS_ID)), good);

    // Token 1 is the entity's version, 10 the animated part's, 19 the
    // moving part's, 24 the walker flag.
    struct SCase
    {
        size_t m_uToken;
        const char* m_pszValue;
        bool m_bAccepted;
    };
    const SCase cases[] = {
        {1, "2", true},   {1, "1", false},  {1, "3", false},  {10, "1", true}, {10, "0", false},
        {10, "2", false}, {19, "1", true},  {19, "0", false}, {19, "2", false}, {24, "0", true},
        {24, "-1", false}, {24, "2", false},
    };
    for (const SCase& c : cases)
    {
        CPersistInStream in(WithToken(good, c.m_uToken, c.m_pszValue));
        if (c.m_bAccepted)
        {
            // The returned pointer is not kept, so the loaded probe is destroyed at the end of the
            // statement and leaves the table. That frees the id for the next case and lets the
            // check after the branches hold for accepted texts too.
            EXPECT_NO_THROW(CPersistence::CreateFromStream(in)) << c.m_uToken << " " << c.m_pszValue;
        }
        else
        {
            EXPECT_THROW(CPersistence::CreateFromStream(in), CKZInvalidMapException)
                << c.m_uToken << " " << c.m_pszValue;
        }
        EXPECT_EQ(m_pMgr->GetEntity(id), nullptr);
    }
}

TEST_F(EntityTest, AQueuedEventThatIsNoEventIsDamagedData)
{
    CProbeEntity* e = NewProbe();
    e->PostEvent(CEntityEvent(3));
    CPersistOutStream out;
    e->Store(out);
    const int id = e->GetId();
    m_pMgr->DeleteEntity(id);
    std::string text = out.str();
    const std::string event = " 65  1  3  0  0  0  0 ";
    ASSERT_NE(text.find(event), std::string::npos);
    // A task stores itself as a valid persistent object, but of a class that is not an event. The
    // load must therefore check what it got from the stream before putting it in the queue.
    CPersistOutStream task;
    CEntityTask().Store(task);
    text.replace(text.find(event), event.size(), task.str());
    CPersistInStream in(text);
    EXPECT_THROW(CPersistence::CreateFromStream(in), CKZInvalidMapException);
    EXPECT_EQ(m_pMgr->GetEntity(id), nullptr);
}

// The selection marks belong to one machine's view: a selected entity
// stores what an unselected one does, and marks in a stored text are
// cleared on load.
TEST_F(EntityTest, SelectionMarksAreNeitherStoredNorLoaded)
{
    CProbeEntity* e = NewProbe();
    e->SetStateFlags(EntityFlag::VISIBLE | EntityFlag::BOX_SELECTABLE);
    CPersistOutStream plain;
    e->Store(plain);
    for (const uint32_t mark : {EntityFlag::SELECTED_A, EntityFlag::SELECTED_B, EntityFlag::SELECTED})
    {
        e->SetStateFlags(mark);
        CPersistOutStream marked;
        e->Store(marked);
        EXPECT_EQ(marked.str(), plain.str()) << mark;
        // SELECTED covers both single marks, so clearing it returns the probe to the plain state
        // before the next mark is tried.
        e->ClearStateFlags(EntityFlag::SELECTED);
    }
    const uint32_t flags = e->GetStateFlags();
    const std::string token = " " + std::to_string(int32_t(flags)) + " ";
    // Storing leaves the marks out, so a text that contains them has to be made by hand: the flags
    // token is swapped for one with SELECTED added. The loaded flags must equal the unmarked ones.
    std::string forged = plain.str();
    const size_t at = forged.find(token);
    ASSERT_NE(at, std::string::npos);
    forged.replace(at, token.size(), " " + std::to_string(int32_t(flags | EntityFlag::SELECTED)) + " ");
    const int id = e->GetId();
    m_pMgr->DeleteEntity(id);
    CPersistInStream in(forged);
    std::unique_ptr<CPersistence> loaded = CPersistence::CreateFromStream(in);
    auto* probe = dynamic_cast<CProbeEntity*>(loaded.get());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetStateFlags(), flags);
    (void)loaded.release();  // the entity table owns it
}

namespace
{
// A map object that does not walk.
class CStillEntity final : public IEntity
{
public:
    explicit CStillEntity(int id) : IEntity(id) {}
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return &m_Draw; }

private:
    SGfxObjectInfo m_Draw;
};
}  // namespace

// The manager keeps an activity per id beside the entity table. SetActivity has to update it,
// registering has to copy the entity's current value into it, and forgetting, deleting or a failed
// load has to put it back to -1.
TEST_F(EntityTest, TheActivityTableFollowsEveryMovingEntityById)
{
    CProbeEntity* e = NewProbe();
    const int id = e->GetId();
    EXPECT_EQ(m_pMgr->GetMovingActivity(id), Activity::IDLE);
    e->SetActivity(Activity::WORKING);
    EXPECT_EQ(m_pMgr->GetMovingActivity(id), Activity::WORKING);
    e->SetActivity(200);
    EXPECT_EQ(m_pMgr->GetMovingActivity(id), 200);
    // An entity that no longer holds its slot writes nothing there.
    m_pMgr->ForgetEntity(id, e);
    e->SetActivity(Activity::WALKING);
    EXPECT_EQ(m_pMgr->GetMovingActivity(id), -1);
    m_pMgr->RegisterEntity(id, e, false);
    EXPECT_EQ(m_pMgr->GetMovingActivity(id), Activity::WALKING);
    e->SetActivity(200);

    auto* still = new CStillEntity(m_pMgr->GetFreeEntityId());
    EXPECT_EQ(m_pMgr->GetMovingActivity(still->GetId()), -1);
    m_pMgr->DeleteEntity(still->GetId());
    // Id 0 is no entity, and ENTITY_TABLE_SIZE is the first index past the end. Both, like -1,
    // give -1 instead of a read outside the table.
    for (const int outside : {-1, 0, ENTITY_TABLE_SIZE})
        EXPECT_EQ(m_pMgr->GetMovingActivity(outside), -1) << outside;

    // Stored, deleted, loaded: the table holds the stored activity again.
    CPersistOutStream out;
    e->Store(out);
    m_pMgr->DeleteEntity(id);
    EXPECT_EQ(m_pMgr->GetMovingActivity(id), -1);
    CPersistInStream in(out.str());
    auto* loaded = dynamic_cast<CProbeEntity*>(CPersistence::CreateFromStream(in).release());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(m_pMgr->GetMovingActivity(id), 200);

    // An entity that fails to load leaves no activity behind.
    m_pMgr->DeleteEntity(id);
    std::string text = out.str();
    ASSERT_EQ(text.substr(text.size() - 3), " 0 ");
    // The walker flag is the last token, so the load fails only after the activity has been read.
    // This is the case in which a value could be left behind in the table.
    text.replace(text.size() - 3, 3, " 2 ");
    CPersistInStream bad(text);
    EXPECT_THROW(CPersistence::CreateFromStream(bad), CKZInvalidMapException);
    EXPECT_EQ(m_pMgr->GetMovingActivity(id), -1);
}
