// What the Dark Tribe's buildings take from the bundled graphics sets,
// read through the game's loader.

#include <gtest/gtest.h>

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/ServiceSlot.h"
#include "Main/Gfx/GfxManager.h"
#include "Units/Building/DarkMushroomFarmRole.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
constexpr int DARK_PEOPLE = 3;

TEST(DarkTribeGfxDataTest, TheMushroomFarmGrowsAStepForEachFrameOfItsMushroomImage)
{
    ASSERT_EQ(CArchiveManager::GetInstance().MountArchive(KS_GAME_DIR "/gfx.lib", 0), ARCHIVE_MOUNTED);
    CHeadlessLumenforge lumenforge;
    g_pLumenforge = &lumenforge;
    {
        CGfxManager manager(false);
        ASSERT_TRUE(manager.LoadStandardSets());
        TScopedService<IGfxFrameCounts> frames(&manager.GetFrameCounts());
        EXPECT_EQ(CDarkMushroomFarmRole::ComputeCapacity(DARK_PEOPLE), 4);
    }
    g_pLumenforge = nullptr;
}
}  // namespace
