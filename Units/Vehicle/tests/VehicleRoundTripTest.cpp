// War machines in a saved game: a machine driving and shooting at an enemy
// one, saved at any tick and loaded into a new game, goes on tick by tick
// as the game that never stopped, and loads again to the same chunks.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Units/Vehicle/Catapult.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "logic/GameWorld.h"
#include "logic/tests/RoundTripFixture.h"

namespace
{
constexpr uint32_t TICKS = 400;
constexpr uint16_t VEHICLE_CHUNK = 166;
constexpr uint16_t CONTINUATION_CHUNK = 138;

struct SState
{
    uint32_t m_uSync = 0;
    uint32_t m_uRandom = 0;
    int m_iEnemyHealth = 0;
    int m_iShots = 0;
    bool operator==(const SState&) const = default;
};

class VehicleRoundTripTest : public RoundTripFixture
{
protected:
    // Player 1's Roman machine, driven towards player 2's machine, which
    // has nothing to shoot with.
    void StartBattle()
    {
        StartGame(BundledMapPath("TestSmall"));
        // The map's two players are enemies.
        ASSERT_TRUE(PlayerAllianceTables.m_auHostileMask[1] >> 1 & 1);
        g_aPlayerRecords[1].m_iRace = 0;
        g_aPlayerRecords[2].m_iRace = 0;
        CVehicleMgr& vehicles = CVehicleMgr::GetInstance();
        m_iMachine = vehicles.AddVehicle(20, 30, 1, VEHICLE_WARMACHINE, 0, false);
        m_iEnemy = vehicles.AddVehicle(50, 30, 2, VEHICLE_WARMACHINE, 0, false);
        ASSERT_TRUE(m_iMachine && m_iEnemy);
        Machine()->AddAmmunition(40);
        Machine()->PostEvent(CEntityEvent::GoTo(0, int32_t(PackMapPos(36, 20))));
    }
    CCatapult* Machine() const { return dynamic_cast<CCatapult*>(g_pMapObjectMgr->GetEntity(m_iMachine)); }
    SState State() const
    {
        const IEntity* enemy = g_pMapObjectMgr->GetEntity(m_iEnemy);
        const CCatapult* machine = Machine();
        return {g_pMapObjectMgr->GetSyncValue(), m_pClock->m_uRandomState, enemy ? enemy->GetHealth() : -1,
                machine ? machine->GetAmmunition() : -1};
    }
    std::vector<SState> RunTo(uint32_t end)
    {
        std::vector<SState> states;
        while (m_pClock->m_uTick < end)
        {
            Tick();
            states.push_back(State());
        }
        return states;
    }

    int m_iMachine = 0;
    int m_iEnemy = 0;
};

TEST_F(VehicleRoundTripTest, ASavedBattleGoesOnAsTheOneThatNeverStopped)
{
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    const std::vector<SState> straight = RunTo(TICKS);
    // The battle happened: the machine drove, shot and hit.
    EXPECT_LT(straight.back().m_iShots, 40);
    EXPECT_LT(straight.back().m_iEnemyHealth, straight.front().m_iEnemyHealth);
    uint32_t firstShot = 0;
    for (uint32_t t = 0; t < TICKS && firstShot == 0; ++t)
        if (straight[t].m_iShots < 40)
            firstShot = t + 1;
    ASSERT_NE(firstShot, 0u);

    std::set<uint32_t> stops = {1, 2, 17, 100, firstShot - 1, firstShot, firstShot + 3, TICKS - 50};
    for (const uint32_t stop : stops)
    {
        SCOPED_TRACE("saved after tick " + std::to_string(stop));
        ASSERT_NO_FATAL_FAILURE(StartBattle());
        RunTo(stop);
        const SChunkBytes before = StoredChunks(std::vector<uint16_t>{VEHICLE_CHUNK});
        ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
        // Loaded and stored again, the vehicles are the same bytes.
        EXPECT_EQ(StoredChunks(std::vector<uint16_t>{VEHICLE_CHUNK}), before);
        const std::vector<SState> after = RunTo(TICKS);
        ASSERT_EQ(stop + after.size(), straight.size());
        for (size_t i = 0; i < after.size(); ++i)
            ASSERT_EQ(after[i], straight[stop + i]) << "tick " << stop + i + 1;
    }
}

TEST_F(VehicleRoundTripTest, WithoutTheContinuationTheMachineComesBackFree)
{
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    RunTo(60);
    ASSERT_NE(Machine()->GetMode(), CWarriorBehavior::FREE);
    ASSERT_TRUE(CGame::SaveGame("Full.exe"));
    const std::string map = m_pType->m_MapPath;
    EndGame();
    {
        // The same file without our chunk 138.
        CGameWorld::SetGameFolder(KS_GAME_DIR);
        KZ::CMapFile source, copy;
        source.Open("Save\\Full.exe", KZ::CMapFile::OPEN_READ, true);
        copy.Open("Save/Plain.exe", KZ::CMapFile::OPEN_WRITE | KZ::CMapFile::OPEN_SAVED_GAME, false);
        for (const KZ::SChunkInfo& chunk : source.ListChunks())
        {
            uint32_t count = 0, length = 0;
            const uint8_t* data = source.LoadChunk(chunk.m_uType, 0, &count, &length);
            if (chunk.m_uType != CONTINUATION_CHUNK)
                copy.WriteChunk(chunk.m_uType, 0, length, data, count);
            source.ReleaseChunk(chunk.m_uType, 0);
        }
        copy.Close();
        source.Close();
    }
    StartSavedGame(map, "Plain.exe");
    ASSERT_TRUE(m_bCreated);
    ASSERT_NE(Machine(), nullptr);
    EXPECT_EQ(Machine()->GetMode(), CWarriorBehavior::FREE);
    EXPECT_EQ(Machine()->GetTarget(), 0);
}
}  // namespace
