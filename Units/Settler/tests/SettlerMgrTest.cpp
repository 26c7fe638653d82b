/*
 * Exercises the settler manager through m_pSettlers: creating and killing settlers and door
 * guards, reading map records, storing and loading the text chunk, searching for cells, and
 * sending settlers to buildings and vehicles. A test acts on the manager and then reads the result
 * back from the settler entity, the world's cells, the counts or the trace log. Calls that leave
 * the manager show up as text lines in m_Eco, m_Buildings and m_Vehicles, so the exact wording and
 * order of those lines matter. Tests of damaged input compare counts taken before and after the
 * call. Tests that change type values or the door health variable put the old value back, because
 * those are not members of the fixture.
 */
#include "Units/Settler/tests/SettlerFixture.h"

#include <iterator>

#include "BaseLib/PersistStream.h"
#include "Units/Settler/DoorRole.h"
#include "Units/Settler/ISettlerAIRecords.h"
#include "Pathing/PathServices.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/WorldManager.h"
#include "Units/Settler/SettlerTypeInfo.h"

namespace
{
// Adds helpers that turn the stored chunk into single numbers and back, so that a test can replace
// one number and load the result.
class SettlerMgrTest : public SettlerFixture
{
protected:
    // Returns the chunk as StoreText wrote it. Tokens cuts such a text at its first zero byte, and
    // Join puts one back at the end.
    std::string StoreText() const
    {
        CPersistOutStream stream;
        m_pSettlers->StoreText(stream);
        return stream.str();
    }

    static std::vector<std::string> Tokens(const std::string& text)
    {
        // Without a zero byte find gives npos and substr keeps the whole text. Splitting at white
        // space loses the original spacing, so a text rebuilt by Join has the same numbers but not
        // necessarily the same bytes.
        std::istringstream in(text.substr(0, text.find('\0')));
        return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
    }

    static std::string Join(const std::vector<std::string>& tokens)
    {
        // Blanks go on both sides of each token, so neighbours are two blanks apart; the reader
        // has to accept that.
        std::string text;
        for (const std::string& token : tokens)
            text += " " + token + " ";
        // The zero byte is appended as a string of length 1, since appending the literal "\0"
        // would stop at once and add nothing.
        return text + std::string(1, '\0');
    }

    // Entities in the table.
    int CountEntities() const
    {
        // Id 0 is left out because it stands for no entity. Comparing this count before and after
        // a load shows whether entities were left behind.
        int count = 0;
        for (int id = 1; id <= LAST_ENTITY_ID; ++id)
            count += m_pObjects->GetEntity(id) != nullptr ? 1 : 0;
        return count;
    }

    static std::vector<uint8_t> Record(int x, int y, int type, int player)
    {
        // Six bytes make one record: x and y with the low byte first, then type and player. For
        // example x = 64 becomes 64, 0. Type and player are cut to one byte, so values above 255
        // cannot be expressed here.
        return {uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8), uint8_t(type), uint8_t(player)};
    }
};

TEST_F(SettlerMgrTest, SettlerCountStopsAt32767)
{
    // One short of the limit on purpose, so that the last place can go to an ordinary settler. The
    // guards share cell (30, 30) and are still created, so a guard does not need a free cell.
    // ASSERT stops the loop at the first failure.
    for (int i = 0; i < CSettlerMgr::MAX_SETTLERS - 1; ++i)
        ASSERT_NE(m_pSettlers->CreateDoorGuard(30, 30, 1), 0) << i;
    EXPECT_EQ(m_pSettlers->GetAliveCount(), 32766);
    // Guards and ordinary settlers draw on the same count: this one is number 32767 and still gets
    // an id.
    const int last = m_pSettlers->CreateSettler(5, 5, 1, 4, 0);
    EXPECT_NE(last, 0);
    EXPECT_EQ(m_pSettlers->GetAliveCount(), 32767);
    // Both creations that follow are refused with id 0 and one trace line each, hence before + 2.
    const int before = GetSettlerTraceLog().m_iCount;
    EXPECT_EQ(m_pSettlers->CreateSettler(6, 5, 1, 4, 0), 0);
    EXPECT_EQ(m_pSettlers->CreateDoorGuard(30, 30, 1), 0);
    EXPECT_EQ(GetSettlerTraceLog().m_iCount, before + 2);
    EXPECT_STREQ(GetSettlerTraceLog().m_szLast, "No more settler allowed!");
    EXPECT_EQ(m_pSettlers->GetAliveCount(), 32767);
    // A door guard's removal lowers the count its creation raised.
    m_pSettlers->KillSettler(7);
    // Id 7 belongs to one of the guards made in the loop.
    EXPECT_EQ(m_pSettlers->GetAliveCount(), 32766);
    // The freed place can be used without a tick in between, because the limit goes by the alive
    // count and not by the entities still in the table.
    EXPECT_NE(m_pSettlers->CreateSettler(6, 5, 1, 4, 0), 0);
}

TEST_F(SettlerMgrTest, KilledSettlersLeaveCountsListsAndTheSavedChunk)
{
    const int woodcutter = m_pSettlers->CreateSettler(5, 5, 1, 4, 0);
    const int soldier = m_pSettlers->CreateSettler(6, 5, 1, 29, 0);
    ASSERT_EQ(m_pSettlers->GetAliveCount(), 2);
    // The sector has to be read while the woodcutter is alive, since the expected log line names
    // it. The log is then cleared so that its first line comes from the kills and not from the
    // creations.
    const int sector = SettlerWorld::GetEcoSector(Settler(woodcutter)->GetPosition());
    m_Eco.m_Log.clear();
    m_pSettlers->KillSettler(woodcutter);
    m_pSettlers->KillSettler(soldier);
    EXPECT_EQ(m_pSettlers->GetAliveCount(), 0);
    // The manager keeps a count per player and type, a free list and a free count, and the economy
    // has amounts of its own. A kill has to take the settler out of each of them, or later
    // searches would hand out a dead settler.
    EXPECT_EQ(m_pSettlers->GetSettlerCount(1, 4), 0);
    EXPECT_EQ(m_pSettlers->GetFirstFreeSettler(1, 29), 0);
    EXPECT_EQ(m_pSettlers->GetFreeCount(1, 29), 0);
    EXPECT_EQ(m_Eco.m_aiAmount[4], 0);
    ASSERT_FALSE(m_Eco.m_Log.empty());
    // The woodcutter is killed first, so its line is at the front whatever the soldier's kill adds
    // behind it.
    EXPECT_EQ(m_Eco.m_Log.front(), "unfree " + std::to_string(sector) + " " + std::to_string(woodcutter));
    // Killed settlers still wait in the table for 31 ticks; they are not
    // stored as alive.
    ASSERT_NE(m_pObjects->GetEntity(woodcutter), nullptr);
    // Token 1 is the number of settlers stored. It is 0 here although the woodcutter's entity is
    // still in the table.
    EXPECT_EQ(Tokens(StoreText())[1], "0");
    // Counts never go below 0.
    m_pSettlers->DecSettlerCount(1, 4);
    // The count was already 0 after the kill, so one more decrement would show -1 if there were no
    // lower bound.
    EXPECT_EQ(m_pSettlers->GetSettlerCount(1, 4), 0);
}

TEST_F(SettlerMgrTest, CreateSettlersAroundSkipsTakenCellsAndStopsAtTheCount)
{
    // The centre cell is taken by a moving entity with id 500 and its neighbour (11, 4) is
    // reserved, so the search has to pass over two different kinds of taken cell before it has
    // placed three settlers.
    g_WorldManager.SetMovingEntityId(g_WorldManager.GetCellIndex(10, 4), 500);
    g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(11, 4), CellFlag::RESERVED);
    m_pSettlers->CreateSettlersAround(10, 4, 1, 4, 3, 0);
    EXPECT_EQ(m_pSettlers->GetSettlerCount(1, 4), 3);
    // The 500 shows that the centre was not overwritten, and the 0 in the next check that nobody
    // was put on the reserved cell.
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(10, 4)), 500);
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(11, 4)), 0);
}

TEST_F(SettlerMgrTest, PlaceSettlerNearClearsTheOldCell)
{
    const int id = m_pSettlers->CreateSettler(5, 5, 1, 4, 0);
    // Cell (10, 3) is free, so the settler lands exactly there. The move has three effects to keep
    // in step: the old cell is emptied, the new cell names the settler, and the settler's own
    // position changes.
    ASSERT_TRUE(m_pSettlers->PlaceSettlerNear(id, 10, 3));
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(5, 5)), 0);
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(10, 3)), id);
    EXPECT_EQ(Settler(id)->GetX(), 10);
    // Another object on the old cell stays.
    g_WorldManager.SetMovingEntityId(g_WorldManager.GetCellIndex(10, 3), 600);
    ASSERT_TRUE(m_pSettlers->PlaceSettlerNear(id, 12, 3));
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(10, 3)), 600);
    // No settler has id 9999, which gives false.
    EXPECT_FALSE(m_pSettlers->PlaceSettlerNear(9999, 12, 3));
}

TEST_F(SettlerMgrTest, MapRecordsOutsideTheMapsRangesAreSkippedWithATrace)
{
    struct SCase
    {
        int m_iX, m_iY, m_iType, m_iPlayer;
        const char* m_pResult;  // "settler", "skip" or the vehicle type
    };
    // The cases sit on both sides of each limit. Types 1 to 60 make settlers, 0 and 61 do not.
    // Types 201 to 205 make vehicles numbered type - 200, so 205 gives "5", while 200 and 206 are
    // skipped. Players run from 1 to 8. The map is 64 cells wide and high, so (63, 63) is accepted
    // and a coordinate of 64 is not.
    const SCase cases[] = {
        {5, 5, 1, 1, "settler"},  {5, 6, 60, 8, "settler"}, {5, 7, 0, 1, "skip"},
        {5, 8, 61, 1, "skip"},    {5, 9, 100, 1, "skip"},   {6, 5, 200, 1, "skip"},
        {6, 6, 201, 2, "1"}, {6, 7, 205, 2, "5"}, {6, 8, 206, 2, "skip"},
        {6, 9, 4, 0, "skip"},     {7, 5, 4, 9, "skip"},     {63, 63, 4, 1, "settler"},
        {64, 5, 4, 1, "skip"},    {5, 64, 4, 1, "skip"},
    };
    for (const SCase& c : cases)
    {
        const std::vector<uint8_t> record = Record(c.m_iX, c.m_iY, c.m_iType, c.m_iPlayer);
        // The counts are read anew for each case, because the settlers and vehicles of earlier
        // cases stay.
        const int alive = m_pSettlers->GetAliveCount();
        const size_t vehicles = m_Vehicles.m_Log.size();
        const int traces = GetSettlerTraceLog().m_iCount;
        m_pSettlers->PlaceMapSettlers(record.data(), record.size(), 1);
        const std::string what = std::to_string(c.m_iType) + " of " + std::to_string(c.m_iPlayer);
        if (std::string(c.m_pResult) == "settler")
        {
            EXPECT_EQ(m_pSettlers->GetAliveCount(), alive + 1) << what;
        }
        else if (std::string(c.m_pResult) == "skip")
        {
            EXPECT_EQ(m_pSettlers->GetAliveCount(), alive) << what;
            EXPECT_EQ(m_Vehicles.m_Log.size(), vehicles) << what;
            // At least one line is asked for, not exactly one, so a skipped record may trace more
            // than once.
            EXPECT_GE(GetSettlerTraceLog().m_iCount, traces + 1) << what;
        }
        else
        {
            // This has to be an ASSERT: the next check calls back(), which is undefined on an
            // empty log.
            ASSERT_EQ(m_Vehicles.m_Log.size(), vehicles + 1) << what;
            // The line holds x, y, player and vehicle type. Type 205 at (6, 7) of player 2 gives
            // "vehicle 6 7 2 5".
            EXPECT_EQ(m_Vehicles.m_Log.back(), "vehicle " + std::to_string(c.m_iX) + " " + std::to_string(c.m_iY) + " " +
                                                  std::to_string(c.m_iPlayer) + " " + c.m_pResult);
        }
    }
    // The count must fill the chunk exactly.
    std::vector<uint8_t> two = Record(10, 3, 4, 1);
    const std::vector<uint8_t> second = Record(11, 3, 4, 1);
    two.insert(two.end(), second.begin(), second.end());
    // Two records are 12 bytes. A count of 1 accounts for only 6 of them, and a count of 2 does
    // not fit into 11 bytes, so both calls throw.
    EXPECT_THROW(m_pSettlers->PlaceMapSettlers(two.data(), two.size(), 1), CKZInvalidMapException);
    EXPECT_THROW(m_pSettlers->PlaceMapSettlers(two.data(), two.size() - 1, 2), CKZInvalidMapException);
    // Read after the two throws, so that only the call with the matching count and size is
    // measured.
    const int alive = m_pSettlers->GetAliveCount();
    m_pSettlers->PlaceMapSettlers(two.data(), two.size(), 2);
    EXPECT_EQ(m_pSettlers->GetAliveCount(), alive + 2);

    // A type without a role in the settler values is not created, and the
    // record says so.
    SSettlerTypeInfo* info = GetSettlerTypeInfoForWrite(0, 4);
    ASSERT_NE(info, nullptr);
    // The role is kept and put back right after the call, before the checks. The entry is used
    // whenever a settler of this race and type is made, so a role left at 0 would make later
    // creations of type 4 fail.
    const uint8_t role = info->m_byRole;
    info->m_byRole = 0;
    const std::vector<uint8_t> roleless = Record(12, 3, 4, 1);
    m_pSettlers->PlaceMapSettlers(roleless.data(), roleless.size(), 1);
    info->m_byRole = role;
    EXPECT_EQ(m_pSettlers->GetAliveCount(), alive + 2);
    // rfind with start 0 gives 0 only if the text begins with the expected words, so the trace may
    // carry further detail behind them. The first number is the record's index in the chunk.
    EXPECT_EQ(std::string(GetSettlerTraceLog().m_szLast).rfind("map settler 0 not created: type 4 of player 1 at (12, 3)", 0),
              0u)
        << GetSettlerTraceLog().m_szLast;
}

TEST_F(SettlerMgrTest, ChunkRoundTripGivesTheSameText)
{
    // The mixture covers a worker, a soldier, a guard without a walker, and a settler on foreign
    // land whose role changes to fleeing.
    m_pSettlers->CreateSettler(5, 5, 1, 4, 0);
    m_pSettlers->CreateSettler(6, 5, 1, 29, 0);
    m_pSettlers->CreateDoorGuard(8, 5, 1);
    m_pSettlers->CreateSettler(60, 5, 1, 1, 0);  // flees
    // The ticks let the settlers get under way, so the chunk is taken from running jobs and not
    // just from freshly created ones.
    Ticks(40);
    const std::string stored = StoreText();
    const int entities = CountEntities();
    // Into an emptied table: the settlers come back under their ids.
    std::vector<int> ids;
    // Ids below 7 are the fixture's placeholders and stay. The ids are collected first and deleted
    // in a second loop, so that the bound GetUpperMark gives is not read while entities disappear.
    for (int id = 7; id <= m_pObjects->GetUpperMark(); ++id)
        if (m_pObjects->GetEntity(id))
            ids.push_back(id);
    for (int id : ids)
        m_pObjects->DeleteEntity(id);
    m_pSettlers->LoadText(stored.data(), stored.size());
    EXPECT_EQ(CountEntities(), entities);
    // Three settlers and the guard. Loading has to bring back the alive count as well as the
    // entities.
    EXPECT_EQ(m_pSettlers->GetAliveCount(), 4);
    // Storing again and comparing the text checks whatever the chunk holds in one go, so a stored
    // value that loading drops or changes shows up here.
    EXPECT_EQ(StoreText(), stored);
}

TEST_F(SettlerMgrTest, DamagedChunkThrowsAndChangesNothing)
{
    const int guard = m_pSettlers->CreateDoorGuard(8, 5, 1);
    const std::vector<std::string> tokens = Tokens(StoreText());
    // The guard's settler part follows its moving-entity part, which has as
    // many numbers as a placeholder's.
    CPersistOutStream placeholder;
    // The length of the moving-entity part is measured, not written down as a number. Two tokens
    // lead the chunk and the guard's entry starts at token 2, so its settler part starts at 2 plus
    // that length.
    m_pObjects->GetEntity(1)->Store(placeholder);
    const size_t k = 2 + Tokens(placeholder.str()).size();
    // These checks pin down the layout. If it changes, the test stops here instead of damaging the
    // wrong numbers further down.
    ASSERT_EQ(tokens[k], "1");       // settler version
    ASSERT_EQ(tokens[k + 1], "1");   // job value: the default list of type... 1 for a guard
    ASSERT_EQ(tokens[k + 2], "0");   // part position
    ASSERT_EQ(tokens[k + 3], "21");  // role kind
    // The chunk ends with three tables of 549 numbers each, so the first one is found by counting
    // back from the end.
    const size_t tables = tokens.size() - 3 * 549;
    struct SCase
    {
        size_t m_uIndex;
        const char* m_pValue;
        bool m_bThrows;
    };
    // The cases below keep only the pointer from c_str(), so this string has to live as long as
    // they do.
    const std::string entityTask = std::to_string(CEntityTask::s_uClassID);
    // Job values are accepted up to 241; 242 and -2 are refused, while -1 has a meaning of its
    // own. A count of 2 asks for a settler that is not there. Putting the class id of CEntityTask
    // at token 2 names an entity that is no settler. Table entries may be 0 but neither -1 nor
    // 32768.
    const SCase cases[] = {
        {0, "2", true},        {0, "1", false},       {1, "2", true},   {k, "2", true},
        {k + 1, "242", true},  {k + 1, "241", false}, {k + 1, "-2", true},
        {k + 2, "1", true},    {k + 3, "6", true},    {k + 3, "18", true}, {k + 3, "24", true},
        {2, entityTask.c_str(), true},
        {tables, "-1", true},  {tables, "0", false},  {tables + 549, "32768", true},
    };
    for (const SCase& c : cases)
    {
        // Each case damages a fresh copy, so exactly one number differs from the good chunk.
        std::vector<std::string> damaged = tokens;
        damaged[c.m_uIndex] = c.m_pValue;
        const std::string text = Join(damaged);
        // The guard has to go first, since loading creates it again under the same id. The entity
        // count taken next is then the one a refused load must leave unchanged.
        m_pObjects->DeleteEntity(guard);
        const int entities = CountEntities();
        if (c.m_bThrows)
        {
            EXPECT_THROW(m_pSettlers->LoadText(text.data(), text.size()), CKZInvalidMapException)
                << c.m_uIndex << " := " << c.m_pValue;
            EXPECT_EQ(CountEntities(), entities) << c.m_uIndex << " := " << c.m_pValue;
            const std::string good = Join(tokens);
            // A refused load leaves no guard, so the good chunk is loaded to give the next case
            // one to delete. In the other branch the changed but accepted chunk has brought it
            // back itself.
            m_pSettlers->LoadText(good.data(), good.size());
        }
        else
        {
            EXPECT_NO_THROW(m_pSettlers->LoadText(text.data(), text.size())) << c.m_uIndex << " := " << c.m_pValue;
        }
        ASSERT_NE(Settler(guard), nullptr);
    }
    // Cut short: before the tables.
    const std::string whole = Join(tokens);
    // Half of the text lacks the last numbers and the closing zero byte. The load has to throw
    // and, as the check on the guard shows, must not keep what it had already read.
    const std::string cut = whole.substr(0, whole.size() / 2);
    m_pObjects->DeleteEntity(guard);
    EXPECT_THROW(m_pSettlers->LoadText(cut.data(), cut.size()), CKZInvalidMapException);
    EXPECT_EQ(Settler(guard), nullptr);
}

TEST_F(SettlerMgrTest, JobValueMinusOneSurvivesTheRoundTrip)
{
    const int id = m_pSettlers->CreateSettler(5, 5, 1, 4, 0);
    CJobList walk;
    // GoTo puts the settler on a list of the role's own, which has no number in the job table; the
    // job value -1 marks that.
    Settler(id)->GetRole()->GoTo(*Settler(id), walk, 9, 5, 0);
    EXPECT_EQ(Settler(id)->m_iJobValue, -1);
    const std::string stored = StoreText();
    m_pObjects->DeleteEntity(id);
    m_pSettlers->LoadText(stored.data(), stored.size());
    // The role's own list is not saved: the settler is at its default list.
    EXPECT_EQ(Settler(id)->m_iJobValue, 4);
    EXPECT_EQ(Settler(id)->GetJobList(), g_pJobInfoMgr->GetJobList(0, 4));
    EXPECT_EQ(Settler(id)->GetJobPart(), 0);
}

TEST_F(SettlerMgrTest, DoorGuardKeepsTheDoorsHealth)
{
    const int id = m_pSettlers->CreateDoorGuard(8, 5, 1);
    CSettler* guard = Settler(id);
    // A guard has type 63, above the settler types 1 to 60 that map records can create.
    EXPECT_EQ(guard->GetType(), 63);
    EXPECT_EQ(guard->GetStateFlags() & 0xF, 13u);
    EXPECT_FALSE(guard->HasStateFlags(EntityFlag::VISIBLE));
    EXPECT_EQ(guard->GetHealth(), 50);
    // A guard has no walker, so code that handles settlers in general has to expect null here.
    EXPECT_EQ(guard->GetWalker(), nullptr);
    // Damage of 0 must not wake the guard, which has nothing to heal.
    guard->Damage(0);
    EXPECT_FALSE(guard->HasStateFlags(EntityFlag::SCHEDULED));
    guard->Damage(10);
    EXPECT_EQ(guard->GetHealth(), 40);
    EXPECT_TRUE(guard->HasStateFlags(EntityFlag::SCHEDULED));
    // Woken 15 ticks after the hit (the ring counts from the next tick),
    // then every 15 ticks.
    Ticks(15);
    // The hit leaves 40. Ticks 1 to 15 change nothing, tick 16 gives 41, and tick 31 gives 42: one
    // point for each waking.
    EXPECT_EQ(guard->GetHealth(), 40);
    Ticks(1);
    EXPECT_EQ(guard->GetHealth(), 41);
    Ticks(14);
    EXPECT_EQ(guard->GetHealth(), 41);
    Ticks(1);
    EXPECT_EQ(guard->GetHealth(), 42);
    // Twenty more wakings would be enough for 62, but only 8 are needed from 42 to 50. The rest
    // show that healing stops at full health and that the guard then leaves the schedule.
    Ticks(15 * 20);
    EXPECT_EQ(guard->GetHealth(), 50);
    EXPECT_FALSE(guard->HasStateFlags(EntityFlag::SCHEDULED));
}

TEST_F(SettlerMgrTest, DoorHealthFollowsTheVariableWithinTheByte)
{
    // The variable is shared by the door guards of the whole program, so the test sets it back to
    // 50 at the end, the value other tests here rely on.
    CStaticConfigVarInt& variable = CDoorRole::MaxTowerDoorHealth();
    struct SCase
    {
        int m_iValue;
        int m_iStart;
        int m_iFull;
    };
    // The start health is the low byte of the variable, with 0 raised to 1: 300 gives 300 - 256 =
    // 44, and 256 gives 0 and so 1. Full health is capped instead of cut, so 300 gives 255. The
    // two can therefore differ for the same value.
    const SCase cases[] = {{50, 50, 50}, {255, 255, 255}, {256, 1, 255}, {300, 44, 255}, {0, 1, 0}, {1, 1, 1}};
    for (const SCase& c : cases)
    {
        variable.SetInt(c.m_iValue);
        CSettler* guard = Settler(m_pSettlers->CreateDoorGuard(8, 5, 1));
        EXPECT_EQ(guard->GetHealth(), c.m_iStart) << c.m_iValue;
        EXPECT_EQ(CDoorRole::GetFullHealth(), c.m_iFull) << c.m_iValue;
        guard->SetHealth(250);
        // The role is updated directly, without waiting for a tick. At 250 it adds one point only
        // if full health is higher: 255 gives 251, while 50 leaves 250 alone and does not pull it
        // down.
        guard->GetRole()->LogicUpdate(*guard);
        EXPECT_EQ(guard->GetHealth(), c.m_iFull > 250 ? 251 : 250) << c.m_iValue;
        m_pSettlers->KillSettler(guard->GetId());
    }
    variable.SetInt(50);
}

TEST_F(SettlerMgrTest, ReleasedDoorGuardTellsItsTower)
{
    const int id = m_pSettlers->CreateDoorGuard(8, 5, 1);
    // No building with id 4000 is made here; the log only notes the id that the guard's role
    // passes on.
    Settler(id)->GetRole()->SetHomeBuilding(4000);
    m_pSettlers->KillSettler(id);
    // The size is checked with ASSERT because the next line reads element 0. It also shows that
    // the tower is told once, not twice.
    ASSERT_EQ(m_Buildings.m_Log.size(), 1u);
    EXPECT_EQ(m_Buildings.m_Log[0], "lost 4000 " + std::to_string(id));
    EXPECT_EQ(m_pSettlers->GetAliveCount(), 0);
}

TEST_F(SettlerMgrTest, CellSearchesKeepToTheirZoneAndFlags)
{
    int x = 5;
    int y = 5;
    // The last argument is the zone the cell has to belong to. (5, 5) lies in zone 1, so the same
    // free cell is refused for zone 2. An x of 64 is off the map and is refused as well.
    EXPECT_TRUE(m_pSettlers->IsTileFreeForSettler(5, 5, 1));
    EXPECT_FALSE(m_pSettlers->IsTileFreeForSettler(5, 5, 2));
    EXPECT_FALSE(m_pSettlers->IsTileFreeForSettler(64, 5, 0));
    m_pSettlers->CreateSettler(5, 5, 1, 4, 0);
    EXPECT_FALSE(m_pSettlers->IsTileFreeForSettler(5, 5, 1));
    // The search writes the cell it finds into x and y. With -1 as the zone it succeeds, but it
    // may not return (5, 5), where the settler now stands.
    EXPECT_TRUE(m_pSettlers->FindFreeTileInZone(x, y, -1, 0));
    // Both coordinates are packed into one number, so 505 can only mean (5, 5) on a map 64 cells
    // high.
    EXPECT_NE(x * 100 + y, 505);
    EXPECT_FALSE(m_pSettlers->FindFreeTileInZone(x, y, 0, 0));
    // The first search has moved x and y, so the sector search needs them set back to the start.
    x = 5;
    y = 5;
    const int sector = SettlerWorld::GetEcoSector(int32_t(PackMapPos(5, 5)));
    EXPECT_TRUE(m_pSettlers->FindFreeTileInSector(x, y, sector));
    EXPECT_EQ(SettlerWorld::GetEcoSector(int32_t(PackMapPos(x, y))), sector);
    // Sector 0 stands for no sector, so there is nothing to find.
    EXPECT_FALSE(m_pSettlers->FindFreeTileInSector(x, y, 0));
}
}  // namespace

namespace
{
// The world installs the service for the manager's life; this fixture's
// manager is the test's own.
TEST_F(SettlerMgrTest, FutureEventsReachTheManagerThroughItsService)
{
    ISettlerMgrService& service = m_pSettlers->GetService();
    // The service takes type and player before the position, the other way round from the
    // manager's own CreateSettler. This is type 4 of player 1 at (60, 5), on foreign land.
    const int worker = service.CreateSettler(4, 1, 60, 5, 0);
    ASSERT_NE(worker, 0);
    EXPECT_EQ(Settler(worker)->GetX(), 60);
    EXPECT_EQ(Settler(worker)->GetRole()->GetRoleType(), 5);
    service.NotifyForeignTerritory(worker);
    // The change of role is immediate, without a tick.
    EXPECT_EQ(Settler(worker)->GetRole()->GetRoleType(), RoleKind::FLEE);
    // At home nothing changes.
    const int home = service.CreateSettler(4, 1, 5, 5, 0);
    service.NotifyForeignTerritory(home);
    EXPECT_EQ(Settler(home)->GetRole()->GetRoleType(), 5);
    service.KillSettler(home);
    // One settler of type 4 is left: the fleeing worker keeps its type and still counts, and the
    // killed one does not.
    EXPECT_EQ(m_pSettlers->GetSettlerCount(1, 4), 1);
}
}  // namespace

namespace
{
// A building as the settler code sees one: an entity of kind 8 (or, given
// another kind, a vehicle).
class CBuildingProbe final : public IAnimatedEntity
{
public:
    // The tests pass a probe on by its id alone and never register it themselves, so the base
    // constructor has to enter it in the entity table. No test deletes one either.
    CBuildingProbe(int id, int player, uint8_t kind = EntityKind::BUILDING) : IAnimatedEntity(id)
    {
        m_byKind = kind;
        SetPlayerAndRace(player, 0);
    }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
    void LogicUpdate() override {}
    void UnlinkEntity(int id) override { m_Unlinked.push_back(id); }
    std::vector<int> m_Unlinked;
};

TEST_F(SettlerMgrTest, AssignNearestFreeSettlerTakesTheFirstOfEqualOnesBelowTheDistance)
{
    auto* building = new CBuildingProbe(m_pObjects->GetFreeEntityId(), 1);
    // Distances are measured to the building's flag at (8, 4), which the building service answers,
    // and not to the probe's own position.
    m_Buildings.m_iFlag = int32_t(PackMapPos(8, 4));
    const int west = m_pSettlers->CreateSettler(6, 4, 1, 46, 0);
    const int east = m_pSettlers->CreateSettler(10, 4, 1, 46, 0);
    for (int id : {west, east})
        Settler(id)->SetStateFlags(EntityFlag::BOX_SELECTABLE);
    // Both stand 2 cells away; the distance must be below the maximum.
    EXPECT_EQ(m_pSettlers->AssignNearestFreeSettler(building->GetId(), 46, 2), 0);
    // Both are 2 cells away, and 2 is below 3 but not below 2. The settler created last is met
    // first, and an equally near one does not replace it.
    EXPECT_EQ(m_pSettlers->AssignNearestFreeSettler(building->GetId(), 46, 3), east);  // listed last, met first
    EXPECT_FALSE(Settler(east)->HasStateFlags(EntityFlag::BOX_SELECTABLE));
    ASSERT_EQ(m_Buildings.m_Log.size(), 1u);
    EXPECT_EQ(m_Buildings.m_Log[0], "inhabitant " + std::to_string(building->GetId()) + " " + std::to_string(east));
    ASSERT_EQ(Settler(east)->GetEvents().size(), 1u);
    // Event 1 names the building in its argument 1, where the roles read it.
    EXPECT_EQ(Settler(east)->GetEvents().front(), CEntityEvent(1, 0, building->GetId(), 0, 0));
    // The one taken is no longer free.
    EXPECT_EQ(m_pSettlers->AssignNearestFreeSettler(building->GetId(), 46, 3), west);
    EXPECT_EQ(m_pSettlers->AssignNearestFreeSettler(building->GetId(), 46, 3), 0);
    // Not a building, or no flag: nothing.
    EXPECT_EQ(m_pSettlers->AssignNearestFreeSettler(west, 46, 3), 0);
}
}  // namespace

namespace
{
// A computer player's record of a building, naming the soldier linked to it.
class CAIRecordProbe final : public IEntityAIRecord
{
public:
    explicit CAIRecordProbe(int soldier) : m_iSoldier(soldier) {}
    // Does nothing, since the probe is owned by the unique_ptr handed to SetAIData and must not
    // delete itself.
    void Release() override {}
    int m_iSoldier;
};

class CRecordingAIRecords final : public ISettlerAIRecords
{
public:
    int GetLinkedSoldier(const IEntityAIRecord& record) override
    {
        ++m_iAsked;
        // A cast to a reference throws if the record is of another class, so a wrong record fails
        // loudly instead of giving a wrong id.
        return dynamic_cast<const CAIRecordProbe&>(record).m_iSoldier;
    }
    int m_iAsked = 0;
};

TEST_F(SettlerMgrTest, AssignLinkedSoldierTakesTheComputerPlayersSoldierOnlyWhenItMayGo)
{
    CRecordingAIRecords records;
    // The slot is declared after the records it points to and is therefore removed before they are
    // destroyed.
    TScopedService<ISettlerAIRecords> slot(&records);
    m_Buildings.m_iFlag = int32_t(PackMapPos(8, 4));
    auto* building = new CBuildingProbe(m_pObjects->GetFreeEntityId(), 1);
    auto* bare = new CBuildingProbe(m_pObjects->GetFreeEntityId(), 1);
    // A cell of its own zone, water all around it.
    for (int d = 0; d < DIRECTION_COUNT; ++d)
    {
        // Painting the neighbours of (30, 30) as water cuts the cell off, so a settler there
        // cannot walk to the building. The sectors only follow after Build, and the ASSERT below
        // makes sure they really differ.
        const int32_t shore = StepPosition(int32_t(PackMapPos(30, 30)), d);
        CPathMap::Paint(MapPosX(uint32_t(shore)), MapPosY(uint32_t(shore)), '~');
    }
    CPathMap::Build();
    ASSERT_NE(SettlerWorld::GetWalkSector(int32_t(PackMapPos(30, 30))), SettlerWorld::GetWalkSector(m_Buildings.m_iFlag));
    // Every case starts from a fresh bowman (category 3) on the building's
    // land; the change makes it fail or not.
    struct SCase
    {
        const char* m_pName;
        int m_iCategory;
        void (*m_pChange)(CSettler&);
        bool m_bTaken;
    };
    // The first case passes and the others change one condition each, so a failure points at that
    // one. Both the settler's flags and the category the caller asks for are covered.
    const SCase cases[] = {
        {"may go", 3, [](CSettler&) {}, true},
        {"another category", 2, [](CSettler&) {}, false},
        {"a category other than 2 and 3", 4, [](CSettler&) {}, false},
        {"not box-selectable", 3, [](CSettler& s) { s.ClearStateFlags(EntityFlag::BOX_SELECTABLE); }, false},
        {"not commandable", 3, [](CSettler& s) { s.ClearStateFlags(EntityFlag::COMMANDABLE); }, false},
        {"off the map", 3, [](CSettler& s) { s.SetStateFlags(EntityFlag::OFF_MAP); }, false},
        {"another player's", 3, [](CSettler& s) { s.SetPlayerAndRace(2, 1); }, false},
        {"another zone", 3, [](CSettler& s) { s.SetPosition(int32_t(PackMapPos(30, 30))); }, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        CSettler* bowman = Settler(m_pSettlers->CreateSettler(5, 5, 1, 33, 0));
        // The flag is set before the change is applied, so that a case can take it away again.
        bowman->SetStateFlags(EntityFlag::BOX_SELECTABLE);
        c.m_pChange(*bowman);
        building->SetAIData(std::make_unique<CAIRecordProbe>(bowman->GetId()));
        m_Buildings.m_Log.clear();
        // Read after the change, so the comparison below shows only what the assignment did: a
        // taken bowman loses BOX_SELECTABLE and nothing else, and a refused one keeps its flags.
        const uint32_t flags = bowman->GetStateFlags();
        const int taken = m_pSettlers->AssignLinkedSoldier(building->GetId(), c.m_iCategory);
        EXPECT_EQ(taken, c.m_bTaken ? bowman->GetId() : 0);
        EXPECT_EQ(bowman->GetStateFlags(), c.m_bTaken ? flags & ~EntityFlag::BOX_SELECTABLE : flags);
        EXPECT_EQ(bowman->GetEvents().size(), c.m_bTaken ? 1u : 0u);
        EXPECT_EQ(m_Buildings.m_Log.size(), c.m_bTaken ? 1u : 0u);
        if (c.m_bTaken)
        {
            EXPECT_EQ(bowman->GetEvents().front(), CEntityEvent(1, 0, building->GetId(), 0, 0));
            EXPECT_EQ(m_Buildings.m_Log[0], "inhabitant " + std::to_string(building->GetId()) + " " + std::to_string(taken));
        }
    }
    // No record, no building, a record without a soldier, a soldier id
    // that names no settler.
    const int before = records.m_iAsked;
    EXPECT_EQ(m_pSettlers->AssignLinkedSoldier(bare->GetId(), 3), 0);
    EXPECT_EQ(records.m_iAsked, before) << "a building without a record is not asked for one";
    const int bowman = m_pSettlers->CreateSettler(6, 5, 1, 33, 0);
    Settler(bowman)->SetStateFlags(EntityFlag::BOX_SELECTABLE);
    // The first argument is a settler's id here, so it names no building.
    EXPECT_EQ(m_pSettlers->AssignLinkedSoldier(bowman, 3), 0);
    // 0 stands for no linked soldier. The other id names an entity that exists but is a building,
    // so finding something in the table is not enough.
    for (int soldier : {0, int(bare->GetId())})
    {
        building->SetAIData(std::make_unique<CAIRecordProbe>(soldier));
        EXPECT_EQ(m_pSettlers->AssignLinkedSoldier(building->GetId(), 3), 0) << soldier;
    }
    // Until the computer players exist nothing is linked.
    TScopedService<ISettlerAIRecords> none(nullptr);
    // This bowman carries the flag, so the 0 below comes from the absent service.
    building->SetAIData(std::make_unique<CAIRecordProbe>(bowman));
    EXPECT_EQ(m_pSettlers->AssignLinkedSoldier(building->GetId(), 3), 0);
    EXPECT_EQ(ISettlerAIRecords::Null().GetLinkedSoldier(CAIRecordProbe(bowman)), 0);
}
// Going to work at a building and coming to a vehicle: the receiving roles
// read the building or vehicle from argument 1 of the event.
TEST_F(SettlerMgrTest, CallsToABuildingOrAVehicleNameItInArgumentOne)
{
    auto* building = new CBuildingProbe(m_pObjects->GetFreeEntityId(), 1);
    const int carrier = m_pSettlers->CreateSettler(6, 4, 1, 1, 0);
    // Events left from the creation are cleared, so the first one seen afterwards comes from the
    // change of type.
    Settler(carrier)->ClearEvents();
    Settler(carrier)->ChangeTypeForBuilding(46, building->GetId());
    ASSERT_FALSE(Settler(carrier)->GetEvents().empty());
    EXPECT_EQ(*Settler(carrier)->GetEvents().begin(), CEntityEvent(1, 0, building->GetId(), 0, 0));

    auto* vehicle = new CBuildingProbe(m_pObjects->GetFreeEntityId(), 1, EntityKind::VEHICLE);
    // A vehicle has no flag, so it gets a position of its own, one cell from the walker.
    vehicle->SetPosition(int32_t(PackMapPos(9, 4)));
    const int walker = m_pSettlers->CreateSettler(10, 4, 1, 46, 0);
    Settler(walker)->SetStateFlags(EntityFlag::BOX_SELECTABLE);
    Settler(walker)->ClearEvents();
    ASSERT_EQ(m_pSettlers->CallNearestFreeSettler(vehicle->GetId(), 46), walker);
    ASSERT_EQ(Settler(walker)->GetEvents().size(), 1u);
    // A vehicle is announced with event 24 and a building with event 1, but the id sits in the
    // same argument.
    EXPECT_EQ(Settler(walker)->GetEvents().front(), CEntityEvent(24, 0, vehicle->GetId(), 0, 0));
}
}  // namespace
