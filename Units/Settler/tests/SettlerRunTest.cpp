#include "Units/Settler/tests/SettlerFixture.h"

#include <filesystem>

#include "BaseLib/MapFile.h"
#include "BaseLib/PersistStream.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/WorldManager.h"

namespace
{
// Whole runs of a small world: the same game with and without drawing, and
// a game saved, loaded into a fresh world and run on.
class SettlerRunTest : public SettlerFixture
{
protected:
    // Workers at home, soldiers and specialists of later kinds, a door
    // guard under attack, settlers released on foreign land.
    void Populate()
    {
        for (int i = 0; i < 6; ++i)
            m_pSettlers->CreateSettler(2 + i, 2, 1, 4 + i, 0);
        m_pSettlers->CreateSettlersAround(8, 5, 1, 29, 5, 0);
        m_pSettlers->CreateSettler(60, 5, 1, 1, 0);
        m_pSettlers->CreateSettler(61, 6, 2, 1, 0);
        m_Guard = m_pSettlers->CreateDoorGuard(12, 6, 1);
        m_Fleeing = m_pSettlers->CreateSettler(59, 6, 1, 4, 0);
        Settler(m_Fleeing)->GetRole()->Release(*Settler(m_Fleeing), -1);
    }

    void Step(bool draw)
    {
        Ticks(1);
        if (m_pClock->m_uTick % 50 == 0 && Settler(m_Guard) != nullptr)
            Settler(m_Guard)->Damage(3);
        if (m_pClock->m_uTick % 70 == 0)
            for (int id = 7; id <= m_pObjects->GetUpperMark(); ++id)
                if (CSettler* s = SettlerWorld::LookUpSettler(id))
                    s->PostEvent(CEntityEvent(3, 140));
        if (!draw)
            return;
        for (int id = 1; id <= m_pObjects->GetUpperMark(); ++id)
        {
            if (IEntity* entity = m_pObjects->GetEntity(id))
                entity->GetDrawInfo();
            // What a building shows of the settlers inside or on it.
            if (CSettler* settler = SettlerWorld::LookUpSettler(id))
            {
                SGfxObjectInfo sprite;
                settler->FillSpriteRecord(sprite);
            }
        }
    }

    // Everything a settler is: its stored form.
    std::string SettlerChunk() const
    {
        CPersistOutStream stream;
        m_pSettlers->StoreText(stream);
        return stream.str();
    }

    static std::string TempFile(const char* name)
    {
        return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + name)).string();
    }

    int m_Guard = 0;
    int m_Fleeing = 0;
};

TEST_F(SettlerRunTest, DrawingChangesNothingTheGameKeeps)
{
    Populate();
    std::vector<uint32_t> syncs;
    std::vector<std::string> chunks;
    for (int tick = 0; tick < 400; ++tick)
    {
        Step(false);
        if (tick % 50 == 49)
        {
            syncs.push_back(m_pObjects->GetSyncValue());
            chunks.push_back(SettlerChunk());
        }
    }
    TearDown();
    SetUp();
    Populate();
    for (int tick = 0; tick < 400; ++tick)
    {
        Step(true);
        if (tick % 50 == 49)
        {
            const size_t i = size_t(tick / 50);
            EXPECT_EQ(m_pObjects->GetSyncValue(), syncs[i]) << "tick " << tick;
            EXPECT_EQ(SettlerChunk(), chunks[i]) << "tick " << tick;
        }
    }
}

TEST_F(SettlerRunTest, SavedAndLoadedGameRunsOnAsTheOneThatNeverStopped)
{
    // Saved once the flights are over: a walker plans its route again after
    // loading (routes are not part of its saved form), so a settler caught
    // mid-walk may choose another route of the same length.
    Populate();
    for (int tick = 0; tick < 700; ++tick)
        Step(false);
    for (int id = 7; id <= m_pObjects->GetUpperMark(); ++id)
    {
        if (CSettler* s = SettlerWorld::LookUpSettler(id))
        {
            ASSERT_NE(s->GetRole()->GetRoleType(), RoleKind::FLEE) << id;
        }
    }
    ASSERT_GE(m_pSettlers->GetAliveCount(), 14);
    const std::string path = TempFile("settler_run.sav");
    {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_WRITE, false);
        g_WorldManager.SaveMap(file);
        m_pObjects->Store(file);
        m_pSettlers->Store(file);
        file.Close();
    }
    const uint32_t tick = m_pClock->m_uTick;
    const uint32_t random = m_pClock->m_uRandomState;
    std::vector<uint32_t> syncs;
    std::vector<std::string> chunks;
    for (int i = 0; i < 300; ++i)
    {
        Step(false);
        syncs.push_back(m_pObjects->GetSyncValue());
        if (i % 30 == 29)
            chunks.push_back(SettlerChunk());
    }

    // A fresh world from the saved game.
    m_pSettlers.reset();
    m_pMap.reset();
    CGameWorld::Reset();
    StartPlayers();
    m_pObjects = g_pMapObjectMgr;
    m_pClock->m_uTick = tick;
    m_pClock->m_uRandomState = random;
    BuildJobData();
    m_pSettlers = std::make_unique<CSettlerMgr>();
    {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_READ, true);
        g_WorldManager.LoadMap(file, 64);
        m_pObjects->Load(file);
        m_pSettlers->Load(file);
        file.Close();
    }
    std::filesystem::remove(path);
    for (int i = 0; i < 300; ++i)
    {
        Step(false);
        ASSERT_EQ(m_pObjects->GetSyncValue(), syncs[size_t(i)]) << "tick " << i;
        if (i % 30 == 29)
        {
            ASSERT_EQ(SettlerChunk(), chunks[size_t(i / 30)]) << "tick " << i;
        }
    }
}
}  // namespace
