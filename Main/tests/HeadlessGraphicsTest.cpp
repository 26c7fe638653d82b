// The shell's headless graphics as one object: on the built installation
// it installs the bundled sets' frame counts and sprite index and the
// stand-in library, and takes them back when it goes; on a missing or
// damaged archive it refuses and leaves the program as it found it.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BaseLib/ServiceSlot.h"
#include "Main/Gfx/GfxManager.h"
#include "Main/HeadlessGraphics.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "Units/Settler/SettlerServices.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
namespace fs = std::filesystem;

// What a test had installed before: one frame for everything.
class COneFrame final : public IGfxFrameCounts
{
public:
    int GetSettlerFrameCount(int, int) override { return 1; }
    int GetVehicleFrameCount(int, int) override { return 1; }
    int GetAnimalFrameCount(int) override { return 1; }
    int GetBuildingFrameCount(int, int) override { return 1; }
    int GetDecoFirstSprite(int) override { return 0; }
    int GetDecoFrameCount(int) override { return 1; }
    int GetSet3FrameCount(int) override { return 1; }
    int GetEffectFrameCount(int) override { return 1; }
};

class CSameSprite final : public IGfxSpriteIndex
{
public:
    int GetFirstSpriteIndex(int, int) override { return 0; }
};

// What the program held before: a recording frame-count and sprite
// service and a library of its own.
class HeadlessGraphics : public testing::Test
{
protected:
    void SetUp() override { g_pLumenforge = &m_Library; }
    void TearDown() override { g_pLumenforge = m_pPreviousLibrary; }

    void ExpectPutBack()
    {
        EXPECT_EQ(&Service<IGfxFrameCounts>(), &m_Frames);
        EXPECT_EQ(&Service<IGfxSpriteIndex>(), &m_Sprites);
        EXPECT_EQ(g_pLumenforge, &m_Library);
        EXPECT_EQ(g_pGfxManager, nullptr);
    }

    COneFrame m_Frames;
    TScopedService<IGfxFrameCounts> m_FramesSlot{&m_Frames};
    CSameSprite m_Sprites;
    TScopedService<IGfxSpriteIndex> m_SpritesSlot{&m_Sprites};
    CHeadlessLumenforge m_Library;
    ILumenforge* m_pPreviousLibrary = g_pLumenforge;
};

class CTempInstallation
{
public:
    CTempInstallation()
    {
        char pattern[] = "/tmp/keystead-gfx-XXXXXX";
        m_Path = ::mkdtemp(pattern);
    }
    ~CTempInstallation()
    {
        std::error_code ec;
        fs::remove_all(m_Path, ec);
    }
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

TEST_F(HeadlessGraphics, InstallsTheBundledSetsAndPutsBackWhatWasThere)
{
    // Twice in one process: the second object finds the archive mounted.
    for (int round = 0; round < 2; ++round)
    {
        {
            CHeadlessGraphics graphics(KS_GAME_DIR);
            ASSERT_TRUE(graphics.IsReady()) << round << ": " << graphics.GetError();
            EXPECT_EQ(graphics.GetError(), "");
            ASSERT_NE(graphics.GetManager(), nullptr);
            EXPECT_EQ(&Service<IGfxFrameCounts>(), &graphics.GetManager()->GetFrameCounts());
            EXPECT_EQ(&Service<IGfxSpriteIndex>(), &graphics.GetManager()->GetSpriteIndex());
            EXPECT_EQ(g_pGfxManager, graphics.GetManager());
            EXPECT_EQ(g_pLumenforge, graphics.GetLumenforge());
            // The walk of the first settler type has more than one frame
            // in the bundled sets; the stand-in before counted one.
            EXPECT_GT(Service<IGfxFrameCounts>().GetSettlerFrameCount(0, 1), 1) << round;
        }
        ExpectPutBack();
    }
}

TEST_F(HeadlessGraphics, RefusesAMissingOrDamagedArchiveAndInstallsNothing)
{
    const std::string archive = ReadBytes(fs::path(KS_GAME_DIR) / "gfx.lib");
    ASSERT_GT(archive.size(), 100u);
    const struct
    {
        const char* m_pName;
        bool m_bPresent;
        std::string m_Bytes;
    } cases[] = {
        {"missing", false, ""},
        {"one byte short", true, archive.substr(0, archive.size() - 1)},
        {"not an archive", true, std::string(4096, 'x')},
    };
    for (const auto& c : cases)
    {
        CTempInstallation folder;
        if (c.m_bPresent)
            std::ofstream(folder.Path() / "gfx.lib", std::ios::binary) << c.m_Bytes;
        {
            CHeadlessGraphics graphics(folder.Path().string());
            EXPECT_FALSE(graphics.IsReady()) << c.m_pName;
            EXPECT_EQ(graphics.GetError(),
                      "the graphics archive gfx.lib cannot be read; a game cannot start without its graphics sets.")
                << c.m_pName;
            EXPECT_EQ(graphics.GetManager(), nullptr) << c.m_pName;
            EXPECT_EQ(graphics.GetLumenforge(), nullptr) << c.m_pName;
            ExpectPutBack();
        }
        ExpectPutBack();
    }
}
