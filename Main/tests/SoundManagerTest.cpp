#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/tests/TraceCapture.h"
#include "Main/SoundManager.h"
#include "platform/Chimecraft/HeadlessChimecraft.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
// Writes the lowest byte first, whatever the machine's own order: 284, which is 0x11C, becomes 1C
// 01 00 00.
void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

// Sample files in a folder of their own: sample i is a wave image of 4
// bytes whose first byte is i % 256 and second i / 256, so a played image
// names its sample.
class SoundManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's files.
        m_Folder = std::filesystem::temp_directory_path() / ("ks-snd-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        g_pChimecraft = &m_Library;
    }
    void TearDown() override
    {
        // Both globals are cleared, also the graphics pointer that single tests aim at a local
        // object, so that the next test starts without either.
        g_pChimecraft = nullptr;
        g_pLumenforge = nullptr;
        std::filesystem::remove_all(m_Folder);
    }

    // The offsets and lengths of the samples a case names are replaced.
    void WriteSamples(int count, const std::vector<std::pair<int, uint32_t>>& offsets = {},
                      const std::vector<std::pair<int, uint32_t>>& lengths = {})
    {
        // These 16 bytes keep the first sample off offset 0. A record takes 12 bytes, two words of
        // header and 4 of image, so sample i starts at 16 + 12 * i, and sample 276 at 3328.
        std::vector<uint8_t> data(16, 0);  // offset 0 is "no sample"
        std::vector<uint8_t> index(CSoundManager::INDEX_HEADER_BYTES, 0);
        for (int i = 0; i < count; ++i)
        {
            uint32_t offset = uint32_t(data.size());
            uint32_t length = 4;
            // A replaced offset goes into the index alone. The records in the data file stay where
            // they are, so one bad entry leaves the other samples whole.
            for (const auto& [sample, value] : offsets)
                if (sample == i)
                    offset = value;
            for (const auto& [sample, value] : lengths)
                if (sample == i)
                    length = value;
            PutWord(index, offset);
            PutWord(data, CSoundManager::SAMPLE_TYPE_WAVE);
            PutWord(data, length);
            // Sample 276 is stored as the bytes 20 and 1, which PlayedSample turns back into 20 +
            // 256 * 1.
            data.push_back(uint8_t(i % 256));
            data.push_back(uint8_t(i / 256));
            data.push_back(0);
            data.push_back(0);
        }
        Write("0.sil", index);
        Write("0.snd", data);
    }
    void Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(m_Folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    bool Open(CSoundManager& manager)
    {
        return manager.OpenSoundFiles(m_Config, (m_Folder / "0.sil").string(), (m_Folder / "0.snd").string());
    }
    // The sample number of the image that a handle plays.
    int PlayedSample(int handle) const
    {
        const CHeadlessChimecraft::SSample* sample = m_Library.FindSample(handle);
        // A handle the library doesn't know gives -1, which is no sample's number, so a failed
        // play can't pass for sample 0.
        return sample ? sample->m_pData[0] + 256 * sample->m_pData[1] : -1;
    }

    std::filesystem::path m_Folder;
    CHeadlessChimecraft m_Library;
    CConfigManager m_Config;
};
}  // namespace

TEST_F(SoundManagerTest, VariantRunsCoverEverySampleInIdOrder)
{
    // The running total is where the next id's run must start, so a gap or an overlap between two
    // ids shows at the id behind it.
    int total = 0;
    for (int id = 0; id < CSoundManager::SOUND_COUNT; ++id)
    {
        EXPECT_EQ(CSoundManager::GetFirstSample(id), total) << id;
        EXPECT_GE(CSoundManager::GetVariantCount(id), 1) << id;
        total += CSoundManager::GetVariantCount(id);
    }
    // The last run has to end exactly at the sample count: id 96 starts at 278 with 6 variants and
    // so ends at 284.
    EXPECT_EQ(total, CSoundManager::SAMPLE_COUNT);
    // A slip in the table moves every id behind it: check ids along the way.
    const struct
    {
        int id;
        const char* name;
        int variants;
        // Each first sample is the sum of the variant counts before it, so changing one count
        // means changing the landmarks behind it too.
        int first;
    } landmarks[] = {{1, "SOUND_AMB_BIRD", 33, 1},       {18, "SOUND_FIGHT_SWORD", 12, 84},
                     {35, "SOUND_AMB_OCEAN", 8, 150},    {41, "SOUND_FIGHT_DIE", 25, 171},
                     {61, "SOUND_AMB_WIND", 1, 240},     {80, "SOUND_AMB_DESERT", 1, 259},
                     {87, "SOUND_IDLE_NEWSPAPER", 4, 266}, {94, "SOUND_GUI_CLICK01", 1, 276},
                     {96, "SOUND_WORK_TREEFALL", 6, 278}};
    for (const auto& l : landmarks)
    {
        EXPECT_STREQ(CSoundManager::GetSoundName(l.id), l.name);
        EXPECT_EQ(CSoundManager::GetVariantCount(l.id), l.variants) << l.name;
        EXPECT_EQ(CSoundManager::GetFirstSample(l.id), l.first) << l.name;
    }
}

TEST_F(SoundManagerTest, EffectsPlayTheirSampleAtTheirLevels)
{
    WriteSamples(CSoundManager::SAMPLE_COUNT);
    CSoundManager manager;
    ASSERT_TRUE(Open(manager));
    const int click = manager.PlaySound(94);
    ASSERT_GT(click, 0);
    // Id 94 has a single variant, so its sample is certain and can be compared directly.
    EXPECT_EQ(PlayedSample(click), 276);
    EXPECT_EQ(m_Library.FindSample(click)->m_iVolume, 99);
    EXPECT_EQ(m_Library.FindSample(click)->m_iBalance, 64);
    EXPECT_FALSE(m_Library.FindSample(click)->m_bLoop);
    EXPECT_TRUE(m_Library.FindSample(manager.PlaySoundLooped(94))->m_bLoop);

    // The result stays within 0 to 127: a level of 1000 is held at 127 and one of -5 at 0.
    EXPECT_EQ(manager.GetVolume(100, 100, 100), 99);
    EXPECT_EQ(manager.GetVolume(100, 100, 0), 0);
    EXPECT_EQ(manager.GetVolume(100, 100, 1000), 127);
    EXPECT_EQ(manager.GetVolume(100, 100, -5), 0);

    // The effect level goes two ways: it is passed to the library, and it is weighed into each
    // sample started later, so 99 becomes 49 at half the level.
    manager.SetSoundFXVolume(50);
    EXPECT_EQ(m_Library.GetCalls().back(), "ChangeSoundVolume 50");
    EXPECT_EQ(m_Library.FindSample(manager.PlaySound(94))->m_iVolume, 49);
    // The music level is held to 127 before it reaches the library.
    manager.SetMusicVolume(300);
    EXPECT_EQ(m_Library.GetCalls().back(), "ChangeStreamVolume 127");
}

TEST_F(SoundManagerTest, VariantsSpreadOverTheirRun)
{
    WriteSamples(CSoundManager::SAMPLE_COUNT);
    CSoundManager manager;
    ASSERT_TRUE(Open(manager));
    std::set<int> seen;
    // The choice varies, so the test asks for a spread and not for an order. With 600 plays over
    // 33 variants each comes up about 18 times, and asking for 25 different ones leaves wide room
    // for chance.
    for (int i = 0; i < 600; ++i)
    {
        const int sample = PlayedSample(manager.PlaySound(1));
        ASSERT_GE(sample, 1);
        ASSERT_LE(sample, 33);
        seen.insert(sample);
    }
    EXPECT_GE(seen.size(), 25u);
}

TEST_F(SoundManagerTest, BadIdsAndMissingLibraryPlayNothing)
{
    WriteSamples(CSoundManager::SAMPLE_COUNT);
    CSoundManager manager;
    ASSERT_TRUE(Open(manager));
    {
        // Id 0 is a silent no sound: it plays nothing and, unlike the ids below, leaves no trace.
        CTraceCapture trace;
        EXPECT_EQ(manager.PlaySound(0), 0);
        EXPECT_EQ(trace.GetText(), "");
    }
    // 97 is the first id behind the table. The extreme values show that the range is tested before
    // the id is used for any lookup.
    for (int id : {-1, -1000, 97, 1000, INT_MIN, INT_MAX})
    {
        CTraceCapture trace;
        EXPECT_EQ(manager.PlaySound(id), 0) << id;
        EXPECT_NE(trace.GetText().find("Invalid sound id " + std::to_string(id)), std::string::npos) << id;
    }
    // The refused ids were turned away before the library was called at all.
    EXPECT_TRUE(m_Library.GetCalls().empty());

    // Only the pointer is taken away. The library object lives on, so its call list can still show
    // that nothing reached it.
    g_pChimecraft = nullptr;
    EXPECT_EQ(manager.PlaySound(94), 0);
    EXPECT_EQ(manager.StartSoundtrack(4, 4, ""), 0);
    manager.SetMusicVolume(10);
    manager.StopAllSounds();
    EXPECT_TRUE(m_Library.GetCalls().empty());
}

TEST_F(SoundManagerTest, DamagedOrMissingSampleFilesPlayNothing)
{
    // The trace may come from opening the files or from playing the sound, so each case is checked
    // after both. The file is 16 + 12 * 284 = 3424 bytes long, so the cut header starts at 3420
    // with only 4 of its 8 bytes left. The two huge lengths would overflow if they were simply
    // added to an offset. Offset 0 is no damage but a sample that isn't there.
    const struct
    {
        const char* name;
        std::vector<std::pair<int, uint32_t>> offsets;
        std::vector<std::pair<int, uint32_t>> lengths;
        int silentId;
        const char* trace;
    } cases[] = {
        {"an offset past the end", {{276, 0xFFFFFFF0u}}, {}, 94, "1 samples lie outside the file"},
        {"an offset whose header is cut by the end", {{276, 16 + 12 * 284 - 4}}, {}, 94, "1 samples lie outside"},
        {"a length past the end", {}, {{276, 0x7FFFFFFFu}}, 94, "1 samples lie outside the file"},
        {"the largest length", {}, {{276, 0xFFFFFFFFu}}, 94, "1 samples lie outside the file"},
        {"a missing sample", {{276, 0}}, {}, 94, "Sound SOUND_GUI_CLICK01 isn't mapped."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both files are written anew for each case, so the damage of the one before is gone.
        WriteSamples(CSoundManager::SAMPLE_COUNT, c.offsets, c.lengths);
        CTraceCapture trace;
        CSoundManager manager;
        // A damaged entry doesn't make opening fail: only its own sample is lost.
        ASSERT_TRUE(Open(manager));
        EXPECT_EQ(manager.PlaySound(c.silentId), 0);
        EXPECT_NE(trace.GetText().find(c.trace), std::string::npos) << trace.GetText();
        // The other samples still play.
        EXPECT_EQ(PlayedSample(manager.PlaySound(95)), 277);
    }

    // A short index: the ids beyond what it holds stay silent.
    WriteSamples(100);
    {
        CTraceCapture trace;
        CSoundManager manager;
        ASSERT_TRUE(Open(manager));
        EXPECT_NE(trace.GetText().find("Number of items differs read 100 expected 284"), std::string::npos);
        EXPECT_EQ(manager.PlaySound(94), 0);
        EXPECT_GT(manager.PlaySound(5), 0);
    }
    // Without the data file nothing is played, whatever the index says.
    std::filesystem::remove(m_Folder / "0.snd");
    {
        CTraceCapture trace;
        CSoundManager manager;
        // Here opening itself has to fail, unlike in the cases above.
        EXPECT_FALSE(Open(manager));
        EXPECT_NE(trace.GetText().find("Couldn't open file"), std::string::npos);
        // The sounds played by the blocks before are still on record, so they are cleared before
        // asking for an empty list.
        m_Library.ClearCalls();
        for (int id = 1; id < CSoundManager::SOUND_COUNT; ++id)
            EXPECT_EQ(manager.PlaySound(id), 0) << id;
        EXPECT_TRUE(m_Library.GetCalls().empty());
    }
}

namespace
{
// A view that a test sets by hand. Each cell gets the same visibility, but the ambient flags
// belong to one block alone. With the block at its default of -1 no real block has any.
class CView final : public ISoundViewQuery
{
public:
    bool IsCellVisible(int, int) const override { return m_bVisible; }
    double GetZoomLevel() const override { return m_dZoom; }
    uint8_t GetAmbientFlags(int block) const override { return block == m_iBlock ? m_byFlags : 0; }
    int m_iBlock = -1;
    uint8_t m_byFlags = 0;
    bool m_bVisible = true;
    double m_dZoom = 0;
};
}  // namespace

TEST_F(SoundManagerTest, PositionVolumeFollowsTheView)
{
    CHeadlessLumenforge graphics(640, 480);
    graphics.SetMapSize(256, 256);
    // Cell (20, 10) lies at (480, 160) on the map's screen; put it at the
    // centre of the output.
    graphics.SetView(160, -80);
    g_pLumenforge = &graphics;
    CView view;
    CSoundManager manager;
    manager.SetViewQuery(&view);

    // At the centre the zoom alone raises the volume from 18 to 118 and the balance is 63. Each
    // silent case reports volume 0 together with balance 127, whatever made it silent.
    const struct
    {
        const char* name;
        bool visible;
        double zoom;
        int x, y;
        int volume, balance;
    } cases[] = {
        {"the centre at the smallest cells", true, 0, 20, 10, 18, 63},
        {"the centre at the largest cells", true, 100, 20, 10, 118, 63},
        {"under fog", false, 0, 20, 10, 0, 127},
        {"left of the output", true, 0, 0, 30, 0, 127},
        {"off the map", true, 0, -3, 10, 0, 127},
        // Squares of the distance times 100 leave 32 bits here: still silent.
        {"far off the output at the largest cells", true, 100, 255, 255, 0, 127},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        view.m_bVisible = c.visible;
        view.m_dZoom = c.zoom;
        // -1 is no expected result, so a value the call failed to write would be noticed, in the
        // silent cases too.
        int volume = -1;
        int balance = -1;
        manager.GetPositionVolumeAndPan(c.x, c.y, volume, balance);
        EXPECT_EQ(volume, c.volume);
        EXPECT_EQ(balance, c.balance);
    }

    // Played there, the effect level weighs in once more: 17 at the centre.
    WriteSamples(CSoundManager::SAMPLE_COUNT);
    // The sample files are opened only now: working out volume and balance for a position needs
    // none.
    ASSERT_TRUE(Open(manager));
    view.m_bVisible = true;
    view.m_dZoom = 0;
    // The position gives 18, and the effect level takes it down to 17 on the way to the library.
    const int handle = manager.PlaySoundAtPosition(94, 20, 10, false);
    EXPECT_EQ(m_Library.FindSample(handle)->m_iVolume, 17);
    EXPECT_EQ(manager.PlaySoundAtPosition(0, 20, 10, false), 0);
}

TEST_F(SoundManagerTest, SoundtracksStartOncePerSetAndFindTheirTitles)
{
    // Titles: one on disk, one only under the folder, one nowhere.
    std::filesystem::create_directories(m_Folder / "cd");
    // A single byte is enough for each title, as the test only asks whether the files are found.
    Write("title0.mp3", {1});
    Write("cd/title1.mp3", {1});
    const std::string cfg = (m_Folder / "tracks.cfg").string();
    {
        std::ofstream out(cfg);
        out << "[MENUSOUNDTRACKS_STARTMENU]\n{\nMENU0 = \"" << (m_Folder / "title0.mp3").string()
            << "\"\nMENU1 = \"title1.mp3\"\nMENU2 = \"nowhere.mp3\"\n}\n"
            << "[MENUSOUNDTRACKS_STARTMENU_FADETIME]\n{\nMENU0 = 1500\n}\n";
    }
    ASSERT_TRUE(m_Config.LoadFile(cfg.c_str()));
    CSoundManager manager;
    manager.SetConfig(&m_Config);
    const std::string folder = (m_Folder / "cd").string();
    const int first = manager.StartSoundtrack(4, 4, folder);
    ASSERT_GT(first, 0);
    // The first title is found by its full path and the second under the folder, joined with a
    // backslash. The third is nowhere and is left out, so two remain of three.
    const std::vector<std::string> expected = {(m_Folder / "title0.mp3").string(), folder + "\\title1.mp3"};
    EXPECT_EQ(m_Library.GetPlaylists().at(4), expected);
    // The fade time of 1500 comes from the second section, matched by the key MENU0.
    EXPECT_EQ(m_Library.GetCalls()[3], "AddTitleToPlaylist 4 " + expected[0] + " 1500");
    m_Library.ClearCalls();
    // The set is already playing, so its handle is returned and the library isn't called. Without
    // this the music would start over at each request.
    EXPECT_EQ(manager.StartSoundtrack(4, 4, folder), first);
    EXPECT_TRUE(m_Library.GetCalls().empty());
    manager.StopStreams();
    // Stopping also forgets the set. That is what lets the same request below start a new stream
    // with a new handle.
    EXPECT_EQ(manager.GetSoundtrackSet(), CSoundManager::NO_SOUNDTRACK);
    const int again = manager.StartSoundtrack(4, 4, folder);
    EXPECT_GT(again, first);

    // The player's folder: its MP3 files in name order, with or without a
    // trailing separator; an empty folder starts nothing.
    std::filesystem::create_directories(m_Folder / "user");
    // The files are written in reverse and one has its ending in capitals, so the order and the
    // match have to come from the manager. The text file must not be taken up.
    Write("user/b.mp3", {1});
    Write("user/a.MP3", {1});
    Write("user/notes.txt", {1});
    const std::string user = (m_Folder / "user").string();
    for (const std::string& path : {user, user + "/", user + "\\"})
    {
        SCOPED_TRACE(path);
        // Stopped before each round, so each spelling of the path really starts the folder anew.
        // Two titles each time also show that the playlist isn't added to from round to round.
        manager.StopStreams();
        EXPECT_GT(manager.PlayUserFolder(path), 0);
        ASSERT_EQ(m_Library.GetPlaylists().at(0).size(), 2u);
        EXPECT_TRUE(m_Library.GetPlaylists().at(0)[0].ends_with("a.MP3"));
        EXPECT_TRUE(m_Library.GetPlaylists().at(0)[1].ends_with("b.mp3"));
    }
    std::filesystem::create_directories(m_Folder / "empty");
    manager.StopStreams();
    EXPECT_EQ(manager.PlayUserFolder((m_Folder / "empty").string()), 0);
    // A start that found nothing leaves no set behind, so a later request isn't taken for one
    // already playing.
    EXPECT_EQ(manager.GetSoundtrackSet(), CSoundManager::NO_SOUNDTRACK);
}

TEST_F(SoundManagerTest, AmbientChannelsFadeInFollowAndFadeOut)
{
    WriteSamples(CSoundManager::SAMPLE_COUNT);
    CHeadlessLumenforge graphics(640, 480);
    graphics.SetMapSize(256, 256);
    graphics.SetView(160, -80);  // cell (20, 10), of block 1, at the centre
    g_pLumenforge = &graphics;
    CView view;
    view.m_dZoom = 100;
    view.m_iBlock = 1;
    CSoundManager manager;
    manager.SetViewQuery(&view);
    ASSERT_TRUE(Open(manager));
    // References into the manager, so the checks below see each channel as the latest update left
    // it.
    const CSoundManager::SAmbientChannel& ocean = manager.GetAmbientChannel(1);
    const CSoundManager::SAmbientChannel& river = manager.GetAmbientChannel(5);

    // Over water: the ocean starts silent, looped, and fades to the view's volume.
    view.m_byFlags = 2;
    manager.UpdateAmbientSounds();
    ASSERT_GT(ocean.m_iHandle, 0);
    EXPECT_TRUE(ocean.m_bFadingIn);
    // The ocean has 8 variants from sample 150 on, so any of 150 to 157 will do.
    EXPECT_GE(PlayedSample(ocean.m_iHandle), 150);
    EXPECT_LE(PlayedSample(ocean.m_iHandle), 157);
    EXPECT_EQ(m_Library.GetCalls().back(), "Fade " + std::to_string(ocean.m_iHandle) + " 118 500");
    EXPECT_EQ(river.m_iHandle, -1);
    const int handle = ocean.m_iHandle;

    // At its volume it follows the view: nearer the smallest cells, softer.
    view.m_dZoom = 0;
    // Cleared so that the list holds the next update's calls alone: a pan and then a volume, and
    // no second start of the sound.
    m_Library.ClearCalls();
    manager.UpdateAmbientSounds();
    EXPECT_FALSE(ocean.m_bFadingIn);
    EXPECT_EQ(ocean.m_iHandle, handle);
    const std::vector<std::string> follow = {"ChangePan " + std::to_string(handle) + " 63",
                                             "ChangeVolume " + std::to_string(handle) + " 18"};
    EXPECT_EQ(m_Library.GetCalls(), follow);

    // Onto land with a river: the ocean fades out, the river fades in.
    view.m_byFlags = 1 | 4;
    // The ocean's flag is gone but its sample is still sounding, so the channel keeps its handle
    // while it fades.
    manager.UpdateAmbientSounds();
    EXPECT_TRUE(ocean.m_bFadingOut);
    EXPECT_GT(river.m_iHandle, 0);
    EXPECT_EQ(PlayedSample(river.m_iHandle), 158);
    // Back over water while it still sounds: taken up again at once.
    view.m_byFlags = 2 | 4;
    manager.UpdateAmbientSounds();
    EXPECT_FALSE(ocean.m_bFadingOut);
    // The same handle shows that the fading sound was taken up again and no second ocean was
    // started beside it. Its volume is back at 18, the view's level at the smallest cells.
    EXPECT_EQ(ocean.m_iHandle, handle);
    EXPECT_EQ(m_Library.FindSample(handle)->m_iVolume, 18);

    // Away again and past the fade: the channel is idle, nothing else starts.
    view.m_byFlags = 4;
    manager.UpdateAmbientSounds();
    // The first update starts the fade at clock 0. Only an update after the clock has passed the
    // fade time ends it, so the second call is needed to stop the sample and free the channel.
    m_Library.SetClock(CSoundManager::AMBIENT_FADE_MS);
    manager.UpdateAmbientSounds();
    EXPECT_EQ(ocean.m_iHandle, -1);
    EXPECT_FALSE(ocean.m_bFadingOut);
    // Exactly one stop: earlier fades and the return over water must not have stopped this handle
    // already.
    EXPECT_EQ(std::count(m_Library.GetCalls().begin(), m_Library.GetCalls().end(), "StopSample " + std::to_string(handle)),
              1);
    EXPECT_GT(river.m_iHandle, 0);
    // Channels 1 and 5 are the two that were used. The others have to be untouched after all these
    // updates.
    for (int channel : {0, 2, 3, 4})
        EXPECT_EQ(manager.GetAmbientChannel(channel).m_iHandle, -1) << channel;

    // No sound library: a running answer, so nothing restarts a sound.
    g_pChimecraft = nullptr;
    EXPECT_TRUE(manager.IsSoundRunning(handle));
    // With the library back the true answer returns: the ocean's handle was stopped above and no
    // longer runs.
    g_pChimecraft = &m_Library;
    EXPECT_FALSE(manager.IsSoundRunning(handle));
}
