/*
 * Checks what the service lookup hands out while nobody has installed a service, and that a scoped
 * slot puts one in and takes it out again. The same calls run in two rounds under one trace
 * capture, and the length of the text after each round shows whether the second added anything. A
 * local implementation that answers differently from the null one then proves which object the
 * lookup reaches.
 */
#include <gtest/gtest.h>

#include <string>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/tests/TraceCapture.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IVehicleService.h"

namespace
{
// Without their owners the working roles' services answer "nothing there"
// and say so once each.
TEST(SettlerRoleServicesTest, NullsAnswerNothingAndTraceOnceEach)
{
    IBuildingWorkService& sites = Service<IBuildingWorkService>();
    IEcoSectorService& sectors = Service<IEcoSectorService>();
    IVehicleService& cargo = Service<IVehicleService>();
    // Holds only if earlier tests in the process have taken their own implementations out again.
    ASSERT_EQ(&sites, &IBuildingWorkService::Null());
    const CTraceCapture capture;
    size_t afterFirst = 0;
    for (int round = 0; round < 2; ++round)
    {
        // Measured at the start of the second round, when each call has been made once.
        if (round == 1)
            afterFirst = capture.GetText().size();
        int x = 7, y = 7, direction = 7;
        EXPECT_EQ(sites.GetBuildingRoleKind(5), IBuildingWorkService::NO_ROLE);
        EXPECT_EQ(sites.GetDoorPosition(5), 0);
        EXPECT_FALSE(sites.HasBuildingMaterial(5));
        EXPECT_FALSE(sites.GetNextBuilderPos(5, x, y, direction));
        // Slot 0 is a valid slot, so "none" has to be -1 here, while a count or a position can use
        // 0.
        EXPECT_EQ(sites.GetDiggerSlot(5), -1);
        EXPECT_EQ(sites.GetDiggerCount(5), 0);
        EXPECT_EQ(sites.GetDiggerTarget(1, 0, 0), 0);
        EXPECT_EQ(sites.GetPileForGood(5, 22), 0);
        sectors.EndSettlerConversion(1, 5);
        EXPECT_EQ(cargo.GetBoardingPosition(5, 1, 6), 0);
    }
    // Each null traces at its first call in the process (an earlier test may
    // have made it), never again.
    const std::string first = capture.GetText().substr(0, afterFirst);
    int lines = 0;
    for (size_t at = first.find("installed: nothing there"); at != std::string::npos;
         at = first.find("installed: nothing there", at + 1))
        ++lines;
    // Three services are called, hence at most three lines. It is an upper bound because a null
    // that has already traced stays silent.
    EXPECT_LE(lines, 3);
    EXPECT_EQ(capture.GetText().size(), afterFirst);

    // Derives from the null service but answers true for building material, where the null says
    // false. That one answer is enough to tell the two apart below.
    class CSites final : public CNullBuildingWorkService
    {
    public:
        int GetBuildingRoleKind(int) override { return SITE_ROLE; }
        int32_t GetDoorPosition(int) override { return 0; }
        bool GetWorkArea(int, int32_t&, int&, int&) override { return false; }
        int GetPileForGood(int, int) override { return 0; }
        int GetCurrentProduct(int) override { return 0; }
        bool OnWorkerArrived(int, int) override { return true; }
        bool HasBuildingMaterial(int) override { return true; }
        void AddBuildProgress(int, int) override {}
        void RemoveWorker(int, int) override {}
        bool GetNextBuilderPos(int, int&, int&, int&) override { return true; }
        int GetDiggerSlot(int) override { return 0; }
        int GetDiggerCount(int) override { return 1; }
        void OnDigStep(int) override {}
        void EndDigging(int, int) override {}
        uint8_t GetDiggerTarget(int, int, int) override { return 0; }
        void SetDiggerTarget(int, int, int, uint8_t) override {}
    } installed;
    {
        // The slot lives only in this block while the object outlives it, so the service never
        // points at a destroyed object.
        TScopedService<IBuildingWorkService> slot(&installed);
        EXPECT_TRUE(Service<IBuildingWorkService>().HasBuildingMaterial(5));
    }
    // The end of the block has put the null service back.
    EXPECT_EQ(&Service<IBuildingWorkService>(), &IBuildingWorkService::Null());
}
}  // namespace
