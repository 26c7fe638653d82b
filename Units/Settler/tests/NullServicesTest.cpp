#include <gtest/gtest.h>

#include <string>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceOnce.h"
#include "BaseLib/tests/TraceCapture.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerServices.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IVehicleService.h"

namespace
{
// Without their owners the services answer "nothing there" and say so
// once each in the trace.
TEST(SettlerNullServicesTest, NullsAnswerNothingAndTraceOnceEach)
{
    CTraceOnce::RearmAll();
    CTraceCapture capture;
    IBuildingWorkService& buildings = Service<IBuildingWorkService>();
    IEcoSectorService& eco = Service<IEcoSectorService>();
    IVehicleService& vehicles = Service<IVehicleService>();
    IGameSession& session = Service<IGameSession>();
    IGfxSpriteIndex& sprites = Service<IGfxSpriteIndex>();
    ASSERT_EQ(&buildings, &IBuildingWorkService::Null());
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(buildings.GetFlagPosition(12), 0);
        buildings.OnWorkerLost(12, 13);
        eco.AddFreeSettler(1, 4, 13);
        EXPECT_EQ(vehicles.AddVehicle(1, 1, 1, 2), 0);
        EXPECT_EQ(vehicles.FindFerryShipNear(1, 1), 0);
        EXPECT_NE(vehicles.BoardPassenger(5, 1, 13), 0);
        EXPECT_FALSE(vehicles.IsFerryShip(5));
        session.OnAIEvent(20, 1, 13, 0);
        // A missing sprite index is a missing file set: sprite 1, not "none".
        EXPECT_EQ(sprites.GetFirstSpriteIndex(0, 4), 1);
    }
    const std::string text = capture.GetText();
    int lines = 0;
    for (size_t at = text.find("installed: "); at != std::string::npos; at = text.find("installed: ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 5);
    // An installed service takes the slot and gives it back.
    class CSprites final : public IGfxSpriteIndex
    {
    public:
        int GetFirstSpriteIndex(int, int group) override { return group; }
    } table;
    {
        TScopedService<IGfxSpriteIndex> scoped(&table);
        EXPECT_EQ(Service<IGfxSpriteIndex>().GetFirstSpriteIndex(0, 4), 4);
    }
    EXPECT_EQ(&Service<IGfxSpriteIndex>(), &IGfxSpriteIndex::Null());
}
}  // namespace
