// The named nulls of the world core's services: each answers "nothing
// there", drops what it is told, says so exactly once in the trace, and is
// what a caller gets while nothing is installed.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/tests/TraceCapture.h"
#include "WorldCore/BoxSelectionState.h"
#include "WorldCore/IEntityGroups.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/IBuildingService.h"
#include "WorldCore/ITiling.h"

namespace
{
// Counts substring matches, not whole lines; the search resumes one character after each hit, so
// overlapping matches count too.
int Count(const std::string& text, const std::string& line)
{
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

// Runs the calls twice on a fresh null and expects its line once.
template <class TNull, class TCalls>
void ExpectTracedOnce(const char* line, TCalls calls)
{
    // Must exist before the null is called, or the first and only trace line would be missed.
    CTraceCapture capture;
    // A local null instead of the shared TInterface::Null(), so calls made on that one elsewhere
    // have no part in the count.
    TNull null;
    calls(null);
    calls(null);
    EXPECT_EQ(Count(capture.GetText(), line), 1) << line;
}

// Checks that the slot is empty, that Service hands out the interface's own null object and that
// this object is a TNull. A failed ASSERT leaves just this helper; the calling test goes on.
template <class TInterface, class TNull>
void ExpectNullWhileNothingInstalled()
{
    ASSERT_FALSE(TServiceSlot<TInterface>::IsInstalled());
    EXPECT_EQ(&Service<TInterface>(), &TInterface::Null());
    EXPECT_NE(dynamic_cast<TNull*>(&TInterface::Null()), nullptr);
}
}  // namespace

TEST(CoreNullServicesTest, TheTilingBuildsNothingAndAnswersZero)
{
    ExpectNullWhileNothingInstalled<ITiling, CNullTiling>();
    ExpectTracedOnce<CNullTiling>("no tiling: cell changes dropped, every sector query answers 0", [](ITiling& t) {
        // One flag for each cell of a 16 by 16 map. The other layers are null pointers, so a null
        // tiling that wrote to them would crash here.
        uint8_t flags[256] = {};
        t.Init(16, nullptr, flags, nullptr, nullptr, nullptr, true);
        t.BlockCell(3, 3);
        t.SetCellOwner(3, 3, 2);
        EXPECT_EQ(t.GetCellCount(), 0);
        EXPECT_EQ(t.GetOwnerLandCells(2), 0);
        EXPECT_EQ(t.GetTileOwner(300), 0);
        EXPECT_EQ(t.GetEcoSectorPosition(1), 0u);
        EXPECT_FALSE(t.AreBlocksLandLinked(0, 0, 1, 0));
        const uint32_t pattern = 1;
        EXPECT_FALSE(t.IsFootprintFree(3, 3, 1, &pattern, 0));
        EXPECT_EQ(flags[0], 0);
    });
}

TEST(CoreNullServicesTest, NoWalkerCanBeRead)
{
    ExpectNullWhileNothingInstalled<ITiling, CNullTiling>();
    ExpectTracedOnce<CNullTiling>("no path finding: a stored walker cannot be read", [](ITiling& l) {
        // Created inside the lambda, so the second run also reads from the start of the text and
        // not from a used-up stream.
        std::istringstream stored(" 929995208 0 ");
        EXPECT_EQ(l.LoadWalking(stored), nullptr);
    });
}

// The same null class has separate lines for the box and for the screen, so each is checked with
// its own capture and its own null.
TEST(CoreNullServicesTest, NoBoxAndNoScreen)
{
    ExpectNullWhileNothingInstalled<IGameSelection, CNullGameSelection>();
    ExpectNullWhileNothingInstalled<IGameSelection, CNullGameSelection>();
    ExpectTracedOnce<CNullGameSelection>("no input processor: no selection box",
                                        [](IGameSelection& b) { EXPECT_EQ(b.GetBox(), nullptr); });
    ExpectTracedOnce<CNullGameSelection>("no graphics: no cell is on the screen", [](IGameSelection& s) {
        // Two different values, so the checks below notice outputs that were overwritten or
        // swapped although the calls answered false.
        int x = 7, y = 9;
        EXPECT_FALSE(s.GetScreenOffsets(1, 1, x, y));
        EXPECT_FALSE(s.GetViewMapPosition(x, y));
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 9);
    });
}

TEST(CoreNullServicesTest, ADyingEntityIsToldToNobody)
{
    ExpectNullWhileNothingInstalled<IGameSelection, CNullGameSelection>();
    ExpectNullWhileNothingInstalled<IEntityGroups, CNullEntityGroups>();
    ExpectNullWhileNothingInstalled<IStatistic, CNullStatistic>();
    ExpectTracedOnce<CNullGameSelection>("no selection: nothing to leave", [](IGameSelection& s) {
        s.RemoveFromSelection(12);
        // Added after the removal, so the empty selection expected next shows that the addition
        // was dropped.
        s.AddToSelection(12);
        EXPECT_TRUE(s.IsSelectionEmpty());
        EXPECT_FALSE(s.IsSelectionConvertingInto(48));
    });
    ExpectTracedOnce<CNullEntityGroups>("no unit groups: nothing to leave",
                                        [](IEntityGroups& g) { g.RemoveFromAllGroups(12); });
    // These calls have no result to compare, so the trace is the evidence: nine calls, run twice,
    // make 18 and still give one line.
    ExpectTracedOnce<CNullStatistic>("no statistics: nothing is counted", [](IStatistic& s) {
        s.CountSettlerKill(1, 2, 29);
        s.CountVehicleKill(1, 2, 3);
        s.AddGoods(1, 7, 3);
        s.RemoveGoods(1, 7, 3);
        s.AddGoodsProduced(1, 7, 3);
        s.CountSettlerMade(1, 29);
        s.AddBuildings(1, 4, 1);
        s.RemoveBuildings(1, 4, 1);
        s.CountBuildingBuilt(1, 4, 1);
    });
}

// A count of 1 leaves frame 0 valid and can serve as a divisor, which 0 could not. The first
// sprite is an index, so its neutral answer is 0.
TEST(CoreNullServicesTest, EveryFrameCountIsOne)
{
    ExpectNullWhileNothingInstalled<IGfxFrameCounts, CNullGfxFrameCounts>();
    ExpectTracedOnce<CNullGfxFrameCounts>("no graphics sets: every frame count is 1", [](IGfxFrameCounts& f) {
        EXPECT_EQ(f.GetSettlerFrameCount(0, 5), 1);
        EXPECT_EQ(f.GetVehicleFrameCount(1, 2), 1);
        EXPECT_EQ(f.GetAnimalFrameCount(3), 1);
        EXPECT_EQ(f.GetBuildingFrameCount(2, 4), 1);
        EXPECT_EQ(f.GetDecoFrameCount(193), 1);
        EXPECT_EQ(f.GetDecoFirstSprite(193), 0);
        EXPECT_EQ(f.GetSet3FrameCount(1), 1);
        EXPECT_EQ(f.GetEffectFrameCount(8), 1);
    });
}

TEST(CoreNullServicesTest, AnInstalledServiceIsReachedAndItsRemovalRestoresTheNull)
{
    // Also a null, but at another address than IGameSelection::Null(), so comparing pointers tells
    // which one is reached. Declared before the scope, it outlives its installation.
    CNullGameSelection own;
    {
        // Installs for the length of the block; the check after the closing brace relies on the
        // removal at its end.
        TScopedService<IGameSelection> scoped(&own);
        EXPECT_EQ(&Service<IGameSelection>(), &own);
    }
    EXPECT_EQ(&Service<IGameSelection>(), &IGameSelection::Null());
    // A later owner's removal does not empty a slot that another owner filled.
    CNullGameSelection other;
    TServiceSlot<IGameSelection>::Install(&own);
    // Remove takes the owner's pointer and has no effect unless that owner is the one installed.
    TServiceSlot<IGameSelection>::Remove(&other);
    EXPECT_EQ(&Service<IGameSelection>(), &own);
    // Needed before own is destroyed: the slot would keep a dangling pointer, and later tests that
    // expect an empty slot would fail.
    TServiceSlot<IGameSelection>::Remove(&own);
    EXPECT_FALSE(TServiceSlot<IGameSelection>::IsInstalled());
}

TEST(CoreNullServicesTest, NoMilitaryBuildingIsManned)
{
    ExpectNullWhileNothingInstalled<IBuildingService, CNullBuildingService>();
    ExpectTracedOnce<CNullBuildingService>("no building manager: no military building is manned",
                                          [](IBuildingService& m) {
                                              // Starts with one entry, because an empty list could
                                              // not show that Collect had cleared it.
                                              std::vector<IBuildingService::SBuilding> out{{5, 6, 47, 1}};
                                              m.Collect(0, 0, 127, 127, out);
                                              // Fatal, because the next check reads out[0].
                                              ASSERT_EQ(out.size(), 1u);  // nothing added, nothing taken
                                              EXPECT_EQ(out[0].m_iType, 47);
                                          });
    ExpectTracedOnce<CNullBuildingService>("no building manager: no dark flame hit anyone for the fog",
                                          [](IBuildingService& m) { EXPECT_FALSE(m.HasHitPlayer(7, 1)); });
}
