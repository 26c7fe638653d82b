// The named null of path finding's port: the economy listener nobody
// hears, and the tiling's reports to the listener installed.

#include <gtest/gtest.h>

#include <string>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/tests/TraceCapture.h"
#include "WorldCore/GridGeometry.h"
#include "Pathing/IEcoSectorListener.h"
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
