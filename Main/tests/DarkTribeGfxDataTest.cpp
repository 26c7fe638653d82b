// What the Dark Tribe's buildings take from the bundled graphics sets,
// read through the game's loader.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/ServiceSlot.h"
#include "Main/Gfx/GfxManager.h"
#include "Units/Building/DarkMushroomFarmRole.h"
#include "Units/Building/DarkTempleRole.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"
#include "tools/gfxtool/GfxSource.h"

namespace
{
constexpr int DARK_PEOPLE = 3;

TEST(DarkTribeGfxDataTest, TheMushroomFarmGrowsAStepForEachFrameOfItsMushroomImage)
{
    // The manager below reads its sets from this archive, so a failed mount stops the test at
    // once.
    ASSERT_EQ(CArchiveManager::GetInstance().MountArchive(KS_GAME_DIR "/gfx.lib", 0), ARCHIVE_MOUNTED);
    CHeadlessLumenforge lumenforge;
    // The pointer is set before the manager is built and cleared only after the inner block has
    // destroyed it, so the manager never outlives the library it draws on.
    g_pLumenforge = &lumenforge;
    {
        CGfxManager manager(false);
        ASSERT_TRUE(manager.LoadStandardSets());
        // Declared after the manager, so it is destroyed first and the service slot never refers
        // to frame counts that are gone.
        TScopedService<IGfxFrameCounts> frames(&manager.GetFrameCounts());
        EXPECT_EQ(CDarkMushroomFarmRole::ComputeCapacity(DARK_PEOPLE), 4);
    }
    g_pLumenforge = nullptr;
}

TEST(DarkTribeGfxDataTest, TheTemplesDarkFlamesAreTheEffectsSetsDarkFlame)
{
    std::ifstream in(KS_SOURCE_DIR "/data/Gfx/6_Effects.txt");
    std::ostringstream text;
    text << in.rdbuf();
    const SGfxSource source = ParseGfxSource(text.str());
    const auto it = source.m_Anims.find(CDarkTempleRole::DARK_FLAME_EFFECT);
    // The iterator is dereferenced below, so a missing animation must end the test here.
    ASSERT_NE(it, source.m_Anims.end());
    EXPECT_EQ(it->second.m_Name, "EFFECT_DARKFLAME");
    EXPECT_GE(it->second.m_Frames.at(0), 1);
}
}  // namespace
