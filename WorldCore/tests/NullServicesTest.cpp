#include <gtest/gtest.h>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IBuildingService.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameScriptService.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/ISettlerMgrService.h"
#include "WorldCore/IVehicleService.h"

// Without their subsystems every service answers "nothing there": no
// sector, no building, no subscriber, no mana, no settler created.
TEST(NullServicesTest, EachNullAnswersNothingThere)
{
    // A service left installed by an earlier test in the same process would answer instead of the
    // null, so the test stops here in that case.
    ASSERT_FALSE(TServiceSlot<IEcoSectorService>::IsInstalled());
    IEcoSectorService& sectors = Service<IEcoSectorService>();
    EXPECT_EQ(&sectors, &IEcoSectorService::Null());
    EXPECT_EQ(sectors.GetSectorPlayer(5), 0);
    EXPECT_EQ(sectors.GetFirstPileOfGood(5, 22), 0);
    EXPECT_FALSE(sectors.AddFreeStoragePlace(5, 9, 10));
    EXPECT_FALSE(sectors.RemoveFreeStoragePlace(5, 9, 10));
    EXPECT_FALSE(sectors.AddStoragePile(5, 9, 10, 7));
    EXPECT_FALSE(sectors.RemoveStoragePile(5, 9, 10, 7));
    EXPECT_FALSE(sectors.AddStorageGood(5, 9, 7));
    EXPECT_FALSE(sectors.RemoveStorageGood(5, 9, 7));

    IBuildingService& buildings = Service<IBuildingService>();
    EXPECT_EQ(buildings.GetBuildingType(9), -1);
    EXPECT_EQ(buildings.GetEcoSectorId(9), 0);

    EXPECT_EQ(Service<IGameScriptService>().GetSubscriberCount(17), 0);

    IMagicService& magic = Service<IMagicService>();
    EXPECT_EQ(magic.GetCurrentManaAmount(1), 0);
    // The cost is 1, not 0. With 0 mana the spell is therefore out of reach, which agrees with the
    // castable count of 0 below.
    EXPECT_EQ(magic.GetSpellCost(1, 3), 1);
    EXPECT_EQ(magic.GetCastableSpellCount(1, 3), 0);
    EXPECT_FALSE(magic.SpendManaForWarMachineShot(1));

    EXPECT_EQ(Service<ISettlerMgrService>().CreateSettler(1, 1, 5, 5, 0), 0);
}

TEST(NullServicesTest, AnInstalledServiceReplacesTheNullForItsScope)
{
    class CScripts : public IGameScriptService
    {
    public:
        int GetSubscriberCount(int) override { return 2; }
        void RaiseEvent(int, int, int, int) override {}
        void RaiseEvent(int, int) override {}
    } scripts;
    {
        // The slot is given the address of scripts, which is declared outside this block and so
        // outlives the installation.
        TScopedService<IGameScriptService> slot(&scripts);
        EXPECT_EQ(Service<IGameScriptService>().GetSubscriberCount(17), 2);
    }
    EXPECT_EQ(Service<IGameScriptService>().GetSubscriberCount(17), 0);
}
