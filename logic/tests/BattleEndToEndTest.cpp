// Two armies fight it out on a small map of their own, commanded only
// through the players' commands: grouped, sent, patrolling. The run is
// the same every time, goes on the same after a save and a load at any of
// three ticks, and is not moved by drawing or by what the local player
// has selected.

#include "BaseLib/MapFile.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SquadLeaderRole.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "logic/Game.h"
#include "logic/InputProcessor.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"
#include "WorldObjects/Group/GroupMgr.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace PlayerCommand;

constexpr uint32_t FROZEN = 0x800000;
constexpr int MAX_TICKS = 4000;
constexpr int GROUP = 1;
constexpr int PATROL = 0x01;

// Roman player 1 in the west with ten swordsmen, five bowmen, a medic and
// a squad leader; Maya player 2 in the east with ten swordsmen, five
// bowmen and three blowgun warriors.
std::string BattleMap()
{
    std::string source = R"(
size 64
players 2
fill ground 16
rect owner 0 0 31 63 1
rect owner 32 0 63 63 2
player 1 roman 6 32 "Romans"
player 2 maya 58 32 "Maya"
setup 0 "Battle" human:0 human:1
)";
    const auto army = [&](int player, int x0, std::initializer_list<std::pair<int, int>> kinds) {
        int n = 0;
        for (const auto& [type, count] : kinds)
            for (int i = 0; i < count; ++i, ++n)
                source += "settler " + std::to_string(x0 + n % 6) + " " + std::to_string(24 + n / 6 * 2) + " " +
                          std::to_string(type) + " " + std::to_string(player) + "\n";
    };
    army(1, 12, {{SETTLER_SWORDSMAN_01, 10}, {SETTLER_BOWMAN_01, 5}, {SETTLER_MEDIC_01, 1}, {SETTLER_SQUADLEADER, 1}});
    army(2, 46, {{SETTLER_SWORDSMAN_01, 10}, {SETTLER_BOWMAN_01, 5}, {SETTLER_BLOWGUNWARRIOR_01, 3}});
    return source;
}

struct SOutcome
{
    std::vector<uint32_t> m_Sync;
    int m_iFirstStrike = -1;
    int m_iFirstKill = -1;
    int m_iLastKill = -1;
    int m_iFrozen = -1;
    int m_iThawed = -1;
    int m_iFormed = -1;
    int m_aiAlive[3] = {};
};

class BattleEndToEndTest : public RoundTripFixture
{
protected:
    // The fighters of the player in id order.
    static std::vector<uint16_t> Army(int player)
    {
        std::vector<uint16_t> ids;
        for (int id = FIRST_ENTITY_ID; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const IEntity* e = g_pMapObjectMgr->GetEntity(id);
                e != nullptr && e->GetKind() == EntityKind::SETTLER && e->GetPlayer() == player && e->GetType() >= SETTLER_SWORDSMAN_01 &&
                e->GetType() <= SETTLER_SQUADLEADER)
                ids.push_back(uint16_t(id));
        return ids;
    }
    static int Alive(const std::vector<uint16_t>& ids)
    {
        return int(std::count_if(ids.begin(), ids.end(), [](uint16_t id) {
            const IEntity* e = g_pMapObjectMgr->GetEntity(id);
            return e != nullptr && !e->IsKilled();
        }));
    }
    static void Command(uint32_t kind, int32_t first, int32_t second, int player, const std::vector<uint16_t>& ids)
    {
        g_pLogicRingBuffer->Push(Make(kind, first, second, player, ids.data(), ids.size()));
    }

    // The players' orders, by tick: the Romans grouped and sent east, the
    // Maya patrolling towards them, the Romans' bowmen sent on after them.
    void QueueCommands() const
    {
        const uint32_t t = m_pClock->m_uTick;
        if (t == 2)
            Command(SET_GROUP, GROUP, 0, 1, m_Romans);
        if (t == 3)
            Command(MOVE_UNITS, PackPosition(40, 27), 0, 1, m_Romans);
        if (t == 5)
            Command(MOVE_UNITS, PackPosition(24, 27), PATROL, 2, m_Maya);
        if (t == 200)
            Command(MOVE_UNITS, PackPosition(48, 27), 0, 1, std::vector<uint16_t>(m_Romans.begin() + 10, m_Romans.begin() + 15));
    }

    // What the local player does between ticks without changing the game:
    // the views drawn, units selected and dropped again.
    void LookAround() const
    {
        DrawView(8, 16, 24);
        DrawView(32, 16, 24);
        CInputProcessor& input = GetInputProcessor();
        const uint32_t t = m_pClock->m_uTick;
        if (t % 50 == 0)
            input.ClearSelection();
        else if (t % 50 < 10 && !m_Romans.empty())
            input.AddToSelection(m_Romans[t % m_Romans.size()]);
    }

    void StartBattle()
    {
        StartGame(m_Map);
        m_Frozen.clear();
        m_Romans = Army(1);
        m_Maya = Army(2);
    }

    // Runs the battle on from where the game stands to the end or to
    // `stop`, adding to the outcome; saves after tick `saveAt`.
    void Run(SOutcome& out, int stop, int saveAt = 0, bool lookAround = false)
    {
        int alive = Alive(m_Romans) + Alive(m_Maya);
        const IEntity* leaderEntity = g_pMapObjectMgr->GetEntity(m_Romans.back());
        const auto* leader = dynamic_cast<const CSettler*>(leaderEntity);
        while (int(m_pClock->m_uTick) < stop && Alive(m_Romans) > 0 && Alive(m_Maya) > 0)
        {
            QueueCommands();
            Tick();
            if (lookAround)
                LookAround();
            const int tick = int(m_pClock->m_uTick);
            out.m_Sync.push_back(g_pMapObjectMgr->GetSyncValue());
            const int now = Alive(m_Romans) + Alive(m_Maya);
            if (now < alive)
            {
                out.m_iLastKill = tick;
                if (out.m_iFirstKill < 0)
                    out.m_iFirstKill = tick;
            }
            alive = now;
            for (const uint16_t id : m_Romans)
            {
                const IEntity* s = g_pMapObjectMgr->GetEntity(id);
                if (s == nullptr || s->IsKilled())
                    continue;
                if (out.m_iFirstStrike < 0 && s->GetHealth() < s->GetMaxHealth())
                    out.m_iFirstStrike = tick;
                const bool frozen = s->HasStateFlags(FROZEN);
                const bool wasFrozen = std::find(m_Frozen.begin(), m_Frozen.end(), id) != m_Frozen.end();
                if (frozen && !wasFrozen)
                {
                    m_Frozen.push_back(id);
                    if (out.m_iFrozen < 0)
                        out.m_iFrozen = tick;
                }
                if (!frozen && wasFrozen && out.m_iThawed < 0)
                    out.m_iThawed = tick;
            }
            if (out.m_iFormed < 0 && leader != nullptr && !leader->IsKilled())
                if (const auto* role = dynamic_cast<const CSquadLeaderRole*>(leader->GetRole()); role && role->GetLastCentre() != 0)
                    out.m_iFormed = tick;
            if (tick == saveAt)
            {
                ASSERT_TRUE(CGame::SaveGame("Battle.exe"));
            }
        }
        out.m_aiAlive[1] = Alive(m_Romans);
        out.m_aiAlive[2] = Alive(m_Maya);
    }

    SOutcome Battle(bool lookAround = false)
    {
        StartBattle();
        SOutcome out;
        Run(out, MAX_TICKS, 0, lookAround);
        return out;
    }

    const std::string m_Map = WriteTestMap("battle", BattleMap());
    std::vector<uint16_t> m_Romans;
    std::vector<uint16_t> m_Maya;
    // The Romans a blowgun froze at some time.
    std::vector<uint16_t> m_Frozen;
};

TEST_F(BattleEndToEndTest, TheBattleEndsTheSameWayEveryRun)
{
    const SOutcome first = Battle();
    ASSERT_EQ(m_Romans.size(), 17u);
    ASSERT_EQ(m_Maya.size(), 18u);
    EXPECT_EQ(g_cGroupMgr.GetGroupCount(1, GROUP), first.m_aiAlive[1]) << "the group holds the Romans alive";
    EndGame();
    const SOutcome second = Battle();
    EXPECT_EQ(first.m_Sync, second.m_Sync);
    EXPECT_EQ(first.m_iLastKill, second.m_iLastKill);
    EXPECT_GT(first.m_iFirstStrike, 0);
    EXPECT_GE(first.m_iFirstKill, first.m_iFirstStrike);
    EXPECT_GE(first.m_iFormed, 0) << "the squad forms around its leader";
    EXPECT_GT(first.m_iFrozen, 0) << "a blowgun froze a Roman";
    EXPECT_GT(first.m_iThawed, first.m_iFrozen) << "who thawed again";
    // The golden outcome: the Romans win, the last Maya falls in tick 575.
    // It moves only with a change of the fight's rules, data or commands.
    EXPECT_EQ(first.m_iLastKill, 575);
    EXPECT_EQ(first.m_aiAlive[1], 4);
    EXPECT_EQ(first.m_aiAlive[2], 0);
}

TEST_F(BattleEndToEndTest, ABattleSavedAndLoadedGoesOnAsTheOneThatNeverStopped)
{
    const SOutcome straight = Battle();
    EndGame();
    for (const int stop : {150, 300, 500})
    {
        SCOPED_TRACE("saved after tick " + std::to_string(stop));
        StartBattle();
        SOutcome resumed;
        Run(resumed, stop, stop);
        ASSERT_EQ(int(m_pClock->m_uTick), stop) << "the battle ended before";
        EndGame();
        // The loaded game knows the armies by the same ids.
        StartSavedGame(m_Map, "Battle.exe");
        ASSERT_TRUE(m_bCreated);
        ASSERT_EQ(int(m_pClock->m_uTick), stop);
        Run(resumed, MAX_TICKS);
        EXPECT_EQ(resumed.m_Sync, straight.m_Sync);
        EXPECT_EQ(resumed.m_iLastKill, straight.m_iLastKill);
        EXPECT_EQ(resumed.m_aiAlive[1], straight.m_aiAlive[1]);
        EXPECT_EQ(resumed.m_aiAlive[2], straight.m_aiAlive[2]);
        EndGame();
    }
}

TEST_F(BattleEndToEndTest, DrawingAndTheLocalSelectionChangeNothing)
{
    constexpr uint16_t SETTLERS_CHUNK = 161;
    const SOutcome plain = Battle();
    const SChunkBytes plainChunks = StoredChunks(std::span(&SETTLERS_CHUNK, 1));
    EndGame();
    const SOutcome watched = Battle(true);
    GetInputProcessor().ClearSelection();
    const SChunkBytes watchedChunks = StoredChunks(std::span(&SETTLERS_CHUNK, 1));
    EXPECT_EQ(watched.m_Sync, plain.m_Sync);
    EXPECT_EQ(watched.m_iLastKill, plain.m_iLastKill);
    ASSERT_EQ(watchedChunks.count(SETTLERS_CHUNK), 1u);
    EXPECT_TRUE(watchedChunks.at(SETTLERS_CHUNK) == plainChunks.at(SETTLERS_CHUNK)) << "the settlers' chunk differs";
}
}  // namespace
