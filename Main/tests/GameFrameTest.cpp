// Frames of a running game: the same world and view always give the same
// pixels (held by golden hashes), and drawing changes nothing of the game.
//
// A changed frame writes the new picture as GameFrame-<name>.bmp in the
// test program's build folder and prints its hash; after a deliberate change of the
// drawing, look at the pictures and take the printed hashes into the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Main/GameFrame.h"
#include "Main/Gfx/GfxManager.h"
#include "Main/Gfx/GfxSprites.h"
#include "Main/HeadlessGame.h"
#include "Main/HeadlessGraphics.h"
#include "Main/Gfx/GfxFileSet.h"
#include "WorldCore/EntityTypes.h"
#include "platform/Lumenforge/ILumenforgeSprites.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "platform/Lumenforge/FrameImage.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
struct SFrameCase
{
    uint32_t m_uTick;
    int m_iCellWidth;
    int m_iViewX, m_iViewY;
    bool m_bSelection;
    const char* m_pHash;
};

std::string NameOf(const SFrameCase& c)
{
    return "tick" + std::to_string(c.m_uTick) + "-cell" + std::to_string(c.m_iCellWidth) +
           (c.m_bSelection ? "-selection" : "");
}

void WriteFrame(const std::string& name, const CFrameBuffer& frame)
{
    const std::vector<uint8_t> bmp = FrameImage::EncodeBmp555(frame);
    const std::filesystem::path folder = std::filesystem::path(KS_TEST_TRACE_FILE).parent_path();
    std::ofstream file(folder / ("GameFrame-" + name + ".bmp"), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
}

SHeadlessOptions TestSmall(uint32_t ticks)
{
    SHeadlessOptions options;
    options.m_Map = "TestSmall";
    options.m_uTicks = ticks;
    options.m_uReportEvery = ticks;
    return options;
}

TEST(GameFrame, TestSmallFramesMatchTheirHashes)
{
    const SFrameCase cases[] = {
        {0, 14, 0, 0, false, "9b47c51324b41a04"},
        {0, 24, 8, 8, true, "4f62e9d4c0c63a34"},
        {0, 72, 46, 50, false, "68d770d0593552f7"},
        {300, 14, 0, 0, true, "6b134f30256db35b"},
        {300, 24, 8, 8, false, "9a5daeb5d14e3fbb"},
        {300, 72, 46, 50, true, "78cc14a0659f7ccc"},
    };
    std::map<std::string, std::string> drawn;
    auto drawAt = [&](uint32_t tick) {
        for (const SFrameCase& c : cases)
        {
            if (c.m_uTick != tick)
                continue;
            CGameFrame game;
            CGfxSprites sprites(*g_pGfxManager);
            game.SetSprites(&sprites);
            game.SetCellWidth(c.m_iCellWidth);
            game.SetViewCell(c.m_iViewX, c.m_iViewY);
            if (c.m_bSelection)
                game.SetSelection(300, 200, 420, 300);
            if (g_pLumenforge)
                game.SetEffects(static_cast<CHeadlessLumenforge*>(g_pLumenforge)->GetEffectSystem());
            CFrameBuffer frame(800, 600);
            game.Draw(frame);
            drawn[NameOf(c)] = frame.HashText();
            if (frame.HashText() != c.m_pHash)
                WriteFrame(NameOf(c), frame);
        }
    };
    CHeadlessGame game(TestSmall(300));
    game.SetInstallation(KS_GAME_DIR);
    game.SetStartObserver(drawAt);
    game.SetTickObserver([&](uint32_t tick) {
        if (tick == 300)
            drawAt(tick);
    });
    std::ostringstream out, err;
    ASSERT_EQ(game.Run(out, err), CHeadlessGame::EXIT_DONE) << err.str();
    for (const SFrameCase& c : cases)
        EXPECT_EQ(drawn[NameOf(c)], c.m_pHash) << NameOf(c) << ": written as GameFrame-" << NameOf(c) << ".bmp";
    // Another tick, another cell size: another frame.
    EXPECT_NE(drawn[NameOf(cases[0])], drawn[NameOf(cases[3])]);
}

struct SGameState
{
    uint32_t m_uSync = 0;
    uint32_t m_uRandom = 0;
    bool operator==(const SGameState&) const = default;
};

// The sync value and random state after every tick, drawing or not.
std::vector<SGameState> Play(uint32_t ticks, bool draw)
{
    std::vector<SGameState> states;
    CHeadlessGame game(TestSmall(ticks));
    game.SetInstallation(KS_GAME_DIR);
    game.SetTickObserver([&](uint32_t) {
        if (draw)
        {
            // Several frames a tick, at three views and zooms.
            const int views[][3] = {{14, 0, 0}, {24, 20, 10}, {72, 40, 44}};
            for (const auto& v : views)
            {
                CGameFrame frame;
                CGfxSprites sprites(*g_pGfxManager);
                frame.SetSprites(&sprites);
                frame.SetCellWidth(v[0]);
                frame.SetViewCell(v[1], v[2]);
                if (g_pLumenforge)
                    frame.SetEffects(static_cast<CHeadlessLumenforge*>(g_pLumenforge)->GetEffectSystem());
                CFrameBuffer pixels(640, 480);
                frame.Draw(pixels);
                frame.Draw(pixels);
            }
        }
        states.push_back({g_pMapObjectMgr ? g_pMapObjectMgr->GetSyncValue() : 0,
                          g_pGameInfoRecord ? g_pGameInfoRecord->m_uRandomState : 0});
    });
    std::ostringstream out, err;
    EXPECT_EQ(game.Run(out, err), CHeadlessGame::EXIT_DONE) << err.str();
    return states;
}

TEST(GameFrame, DrawingChangesNoSyncValueNorRandomState)
{
    const std::vector<SGameState> plain = Play(300, false);
    const std::vector<SGameState> drawn = Play(300, true);
    ASSERT_EQ(plain.size(), 300u);
    ASSERT_EQ(drawn.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(drawn[i], plain[i]) << "after tick " << i + 1;
    EXPECT_NE(plain.front().m_uSync, plain.back().m_uSync);
}
}  // namespace


namespace
{
TEST(GfxSprites, PicturesOfTheSetsDecodeAndOnesRunningPastTheirSetDoNot)
{
    CHeadlessGraphics graphics(KS_GAME_DIR);
    ASSERT_TRUE(graphics.IsReady()) << graphics.GetError();
    CGfxManager& manager = *graphics.GetManager();
    CGfxSprites sprites(manager);
    SGfxObjectInfo animal;
    animal.m_byKind = EntityKind::ANIMAL;
    SLumenforgeSprite picture;
    ASSERT_TRUE(sprites.GetObjectSprite(animal, picture));
    // Our sets' pictures: at most 255 pixels each way, 4-bit pixels inside
    // the set's data, the transparent index left to the engine.
    EXPECT_GT(picture.m_iWidth, 0);
    EXPECT_LE(picture.m_iWidth, 255);
    EXPECT_GT(picture.m_iHeight, 0);
    const SGfxFileSet& animals = manager.GetSet(8);
    EXPECT_GE(picture.m_pPixels, animals.m_pGraphics);
    EXPECT_LE(picture.m_pPixels + (picture.m_iWidth * picture.m_iHeight + 1) / 2,
              animals.m_pGraphics + animals.m_uGraphicsSize);
    SGfxObjectInfo building;
    building.m_byKind = EntityKind::BUILDING;
    EXPECT_FALSE(sprites.GetObjectSprite(building, picture));  // drawn as a mark for now
    // A picture whose header or pixels would run past the set's data.
    SGfxSprite cut = manager.GetAnimalSprite(0, 0, 0);
    cut.m_pSprite = animals.m_pGraphics + animals.m_uGraphicsSize - 3;
    EXPECT_FALSE(sprites.Decode(8, cut, picture));
    cut.m_pSprite = animals.m_pGraphics + animals.m_uGraphicsSize - 9;
    EXPECT_FALSE(sprites.Decode(8, cut, picture));
}
}  // namespace
