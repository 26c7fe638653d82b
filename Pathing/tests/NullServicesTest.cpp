// The named nulls of path finding's services: the fog of war nobody sees
// and the economy listener nobody hears.

#include <gtest/gtest.h>

#include <string>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/tests/TraceCapture.h"
#include "WorldCore/GridGeometry.h"
#include "Pathing/IEcoSectorListener.h"
#include "Pathing/Fogging.h"
#include "Pathing/IFogSightSource.h"
#include "Pathing/IFogging.h"
#include "Pathing/MapObjectSight.h"
#include "Pathing/Tiling.h"
#include "Pathing/tests/WorldFixture.h"

namespace
{
int Count(const std::string& text, const std::string& line)
{
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}
}  // namespace

TEST(PathingNullServicesTest, TheFogSeesNothing)
{
    EXPECT_EQ(&Service<IFogging>(), &IFogging::Null());
    EXPECT_NE(dynamic_cast<CNullFogging*>(&IFogging::Null()), nullptr);
    CTraceCapture capture;
    CNullFogging fog;
    for (int i = 0; i < 2; ++i)
    {
        fog.Init(nullptr, nullptr, 64, nullptr);
        fog.RevealAll(true);
        fog.OnCellOwnerChanged(3, 3, 1);
        fog.Tick();
        EXPECT_FALSE(fog.IsVisible(3, 3));
        EXPECT_FALSE(fog.IsAlmostAllLandExplored());
        EXPECT_EQ(fog.GetBaseLevel(0), 0);
        EXPECT_EQ(fog.GetSightLevel(0), 0);
        EXPECT_EQ(fog.GetShownBeforeLevel(0), 0);
        EXPECT_EQ(fog.GetShownLevel(0), 0);
    }
    EXPECT_EQ(Count(capture.GetText(), "no fog of war: nothing is seen, every level is 0"), 1);
}

TEST(PathingNullServicesTest, TheFogSightSeesNoMapObject)
{
    EXPECT_FALSE(TServiceSlot<IFogSightSource>::IsInstalled());
    EXPECT_EQ(&Service<IFogSightSource>(), &IFogSightSource::Null());
    EXPECT_NE(dynamic_cast<CNullFogSightSource*>(&IFogSightSource::Null()), nullptr);
    CTraceCapture capture;
    CNullFogSightSource sight;
    for (int i = 0; i < 2; ++i)
    {
        SFogEntity entity;
        entity.m_byKind = 8;
        EXPECT_EQ(sight.GetEntityCount(), 0);
        EXPECT_FALSE(sight.GetEntity(1, entity));
        EXPECT_EQ(entity.m_byKind, 8);  // left as it was
        EXPECT_EQ(sight.GetLocalAlliesMask(), 0u);
    }
    EXPECT_EQ(Count(capture.GetText(), "no map objects: the fog sees nothing, the local player has no allies"), 1);
}

// The fog brings the running game's map objects for as long as it is set
// up, but keeps a sight that was installed before it.
TEST(PathingNullServicesTest, TheFogInstallsTheMapObjectSightWhileSetUp)
{
    BuildWorld("size 32\nfill ground 16\n");
    EXPECT_EQ(&Service<IFogSightSource>(), &g_MapObjectSight);
    TearDownWorld();
    EXPECT_FALSE(TServiceSlot<IFogSightSource>::IsInstalled());

    class CNoSight final : public IFogSightSource
    {
    public:
        int GetEntityCount() const override { return 0; }
        bool GetEntity(int, SFogEntity&) const override { return false; }
        uint32_t GetLocalAlliesMask() const override { return 0; }
    } own;
    {
        TScopedService<IFogSightSource> scoped(&own);
        BuildWorld("size 32\nfill ground 16\n");
        EXPECT_EQ(&Service<IFogSightSource>(), &own);
        TearDownWorld();
        EXPECT_EQ(&Service<IFogSightSource>(), &own);
    }
    EXPECT_FALSE(TServiceSlot<IFogSightSource>::IsInstalled());
}

TEST(PathingNullServicesTest, TheEconomyListenerMakesNoSector)
{
    EXPECT_EQ(&Service<IEcoSectorListener>(), &IEcoSectorListener::Null());
    EXPECT_NE(dynamic_cast<CNullEcoSectorListener*>(&IEcoSectorListener::Null()), nullptr);
    CTraceCapture capture;
    CNullEcoSectorListener listener;
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(listener.CreateSectorFor(1), 0);
        listener.OnCellSectorChanged(5, 0, 1);
        listener.SplitSector(1, 2);
        listener.SetMergePending(1, 2);
        listener.MergeSectors(1, 2);
        listener.DeleteSectorById(2);
    }
    EXPECT_EQ(Count(capture.GetText(), "no economy: no sector is made, sector reports are dropped"), 1);
}

// The tiling reports to whatever listener is installed: a recording one
// hears the sectors of a map's build, exactly as the economy would.
TEST(PathingNullServicesTest, TheTilingReportsSectorsToTheInstalledListener)
{
    class CRecordingListener final : public IEcoSectorListener
    {
    public:
        int CreateSectorFor(int player) override
        {
            m_Players.push_back(player);
            return int(m_Players.size());
        }
        void OnCellSectorChanged(int, int, int newSector) override { m_iCells += newSector != 0 ? 1 : 0; }
        void SetMergePending(int, int) override {}
        void MergeSectors(int, int) override {}
        void SplitSector(int, int) override {}
        void DeleteSectorById(int) override {}
        std::vector<int> m_Players;
        int m_iCells = 0;
    };
    BuildWorld("size 32\nfill ground 16\n");
    CRecordingListener listener;
    {
        TScopedService<IEcoSectorListener> scoped(&listener);
        g_Tiling.SetCellOwner(10, 10, 3);
    }
    EXPECT_EQ(listener.m_Players, std::vector<int>{3});
    EXPECT_EQ(listener.m_iCells, 1);
    TearDownWorld();
}
