// The vehicle data against the bundled vehicle sets of gfx.lib: every entry
// a vehicle row names is an animation of every people's vehicle set, with
// a picture for each direction and frame the vehicles draw, and each type's
// group starts its block.

#include <gtest/gtest.h>

#include <vector>

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/ServiceSlot.h"
#include "Main/Gfx/GfxManager.h"
#include "Units/Vehicle/VehicleInfoMgr.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
TEST(VehicleGfxDataTest, EveryEntryTheVehicleRowsNameHasItsPictures)
{
    ASSERT_EQ(CArchiveManager::GetInstance().MountArchive(KS_GAME_DIR "/gfx.lib", 0), ARCHIVE_MOUNTED);
    CHeadlessLumenforge lumenforge;
    g_pLumenforge = &lumenforge;
    CGfxManager manager(false);
    ASSERT_TRUE(manager.LoadStandardSets());
    CVehicleInfoMgr::GetInstance().Init(true, true);

    // Extra entries that only the classes name: the catapult's shot, the
    // empty cart's drive, idle and building pictures and its empty turns.
    const std::vector<int> extra[VEHICLE_TYPE_COUNT] = {{}, {9}, {18}, {27}, {35, 36}, {38, 45, 46, 47, 48, 49, 50, 51, 52}};
    constexpr int FIRST_OF_BLOCK[VEHICLE_TYPE_COUNT] = {0, 1, 10, 19, 28, 37};
    for (int people = 0; people < 3; ++people)
        for (int type = VEHICLE_WARSHIP; type <= VEHICLE_CART; ++type)
        {
            SCOPED_TRACE(::testing::Message() << "people " << people << ", type " << type);
            const SVehicleInfo& row = GetVehicleInfo(people, type);
            EXPECT_EQ(manager.GetVehicleFirstSprite(people, type), FIRST_OF_BLOCK[type]);
            EXPECT_EQ(row.MoveAnimation >= FIRST_OF_BLOCK[type] && row.StandSprite >= FIRST_OF_BLOCK[type], true);
            std::vector<int> entries = {row.MoveAnimation, row.StandSprite};
            for (int turn = 0; turn < 6; ++turn)
                entries.push_back(row.FirstTurnSprite + turn);
            entries.insert(entries.end(), extra[type].begin(), extra[type].end());
            for (int entry : entries)
            {
                ASSERT_LT(entry, CGfxManager::VEHICLE_ENTRIES);
                const int frames = manager.GetVehicleFrameCount(people, entry);
                EXPECT_GE(frames, 1) << "entry " << entry;
                for (int direction = 0; direction < 6; ++direction)
                    EXPECT_NE(manager.GetVehicleSprite(people, entry, direction, frames - 1, 0, 0).m_pSprite, nullptr)
                        << "entry " << entry << ", direction " << direction;
            }
            // A turn shows up to three frames of one picture.
            for (int turn = 0; turn < 6; ++turn)
                EXPECT_GE(manager.GetVehicleFrameCount(people, row.FirstTurnSprite + turn), 3);
        }
    g_pLumenforge = nullptr;
}
}  // namespace
