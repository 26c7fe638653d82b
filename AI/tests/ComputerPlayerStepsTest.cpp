// The computer players' steps as the game drives them through its service:
// the resource map is built after the map with the configured tree bounds,
// advances one scan step per tick and stops at the end; it is the world's
// service from then until the steps go.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AI/AIResourceMap.h"
#include "AI/ComputerPlayerSteps.h"
#include "AI/EntityAIInfo.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/WorldManager.h"
#include "logic/GameWorld.h"

namespace
{
TEST(ComputerPlayerStepsTest, ResourceMapFollowsTheGamesSteps)
{
    // This test starts from an empty resource-map slot and gives it back.
    const TScopedService<IAIResourceMap> emptySlot(nullptr);
    CGameWorld::Create(SWorldMap::Blank(256).WithData(WORLD_DATA_NONE));
    CConfigManager config;
    const std::string text = "[ANIMAL_DATA]\r\n{\r\n    PLAIN_TREES = 2\r\n    LIGHT_TREES = 5\r\n"
                             "    DEEP_TREES = 9\r\n}\r\n";
    config.ParseText(text.data(), text.size());
    CAIResourceMap map;
    auto steps = std::make_unique<CComputerPlayerSteps>(map, config);
    {
        TScopedService<IComputerPlayerSteps> service{steps.get()};
        IComputerPlayerSteps& ai = Service<IComputerPlayerSteps>();
        ai.Init();
        EXPECT_FALSE(map.IsRunning());
        EXPECT_FALSE(TServiceSlot<IAIResourceMap>::IsInstalled());
        // The settler manager reads the soldier linked in the computer
        // players' own records, and nothing from another record.
        SEntityAIInfo info;
        info.m_wFirst = 7;
        info.m_wLinkedSoldier = 1234;
        EXPECT_EQ(Service<ISettlerAIRecords>().GetLinkedSoldier(info), 1234);
        struct SForeignRecord final : IEntityAIRecord
        {
            void Release() override {}
        } foreign;
        EXPECT_EQ(Service<ISettlerAIRecords>().GetLinkedSoldier(foreign), 0);
        ai.ResetAfterMap();
        EXPECT_TRUE(map.IsRunning());
        EXPECT_EQ(map.GetPlainTrees(), 2);
        EXPECT_EQ(map.GetLightTrees(), 5);
        EXPECT_EQ(map.GetDeepTrees(), 9);
        EXPECT_EQ(&Service<IAIResourceMap>(), &map);

        g_WorldManager.SetResource(g_WorldManager.GetCellIndex(255, 255), 0x74);
        for (int tick = 0; tick < 42; ++tick)
            ai.Update();
        EXPECT_EQ(map.GetRecord(15, 15).m_awOwnAmount[7], 0);
        ai.Update();
        EXPECT_EQ(map.GetRecord(15, 15).m_awOwnAmount[7], 4);

        ai.Done();
        EXPECT_FALSE(map.IsRunning());
        EXPECT_FALSE(TServiceSlot<ISettlerAIRecords>::IsInstalled());
        EXPECT_EQ(&Service<IAIResourceMap>(), &map);  // the data stay readable
        g_WorldManager.SetResource(g_WorldManager.GetCellIndex(255, 255), 0x00);
        for (int tick = 0; tick < CAIResourceMap::SCAN_TICKS; ++tick)
            ai.Update();
        EXPECT_EQ(map.GetRecord(15, 15).m_awOwnAmount[7], 4);  // stopped: no more scans
    }
    EXPECT_EQ(&Service<IComputerPlayerSteps>(), &IComputerPlayerSteps::Null());
    EXPECT_EQ(&Service<IAIResourceMap>(), &map);
    steps.reset();
    EXPECT_FALSE(TServiceSlot<IAIResourceMap>::IsInstalled());
    EXPECT_FALSE(IAIResourceMap::Null().TestBlock(1, 0, 0));
    EXPECT_EQ(IAIResourceMap::Null().GetBlock(0, 0).m_byLandValue, 0);
    CGameWorld::Destroy();
}
}  // namespace
