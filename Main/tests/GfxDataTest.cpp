// The bundled graphics sets in gfx.lib, read through the game's loader and
// compared with their readable sources.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <algorithm>

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "Main/Gfx/GfxManager.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingSymbols.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/DarkMushroomFarmRole.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/tests/SettlerData.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/MagicTable.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"
#include "platform/os/Sinks.h"
#include "tools/gfxtool/GfxSource.h"

namespace
{
// Picks the file whose name starts with the set number and an underscore; the underscore keeps set
// 2 from matching a name such as 20_x. Directory order is unspecified, so the result is only
// definite with one file per set. With no match the failure is recorded without ending the test,
// and the caller goes on with an empty source.
SGfxSource ReadSource(int set)
{
    for (const auto& entry : std::filesystem::directory_iterator(KS_SOURCE_DIR "/data/Gfx"))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind(std::to_string(set) + "_", 0) != 0)
            continue;
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        return ParseGfxSource(text.str());
    }
    ADD_FAILURE() << "no source for set " << set;
    return {};
}

// The archive is mounted once for the whole suite, into the shared archive manager, while each
// test gets its own headless library. Managers made inside a test reach that library through
// g_pLumenforge, so it must be set before they load.
class GfxDataTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(CArchiveManager::GetInstance().MountArchive(KS_GAME_DIR "/gfx.lib", 0), ARCHIVE_MOUNTED);
    }
    void SetUp() override
    {
        g_pLumenforge = &m_Lumenforge;
        // The shown load error is remembered across managers and the message boxes across tests,
        // so both are cleared here; otherwise an earlier test could hide a box or add one.
        CGfxManager::ClearLoadErrorShown();
        ksos::ClearMessageBoxRecord();
    }
    void TearDown() override { g_pLumenforge = nullptr; }

    CHeadlessLumenforge m_Lumenforge;
};

TEST_F(GfxDataTest, EveryStandardSetLoadsWithItsHeaderValue)
{
    for (bool uses4444 : {false, true})
    {
        // The palette format decides which effects set is drawn, so the load is checked in both
        // formats. Both rounds share one library object: the icons must number 94 in the second
        // round too, not 188.
        m_Lumenforge.Set4444Palettes(uses4444);
        CGfxManager manager(true);
        ASSERT_TRUE(manager.LoadStandardSets());
        // -1 says that no standard set is incomplete.
        EXPECT_EQ(manager.FindIncompleteStandardSet(), -1) << uses4444;
        EXPECT_TRUE(ksos::MessageBoxRecord().empty());
        const struct
        {
            int m_iSet, m_iHeader;
        } headers[] = {{20, 43}, {23, 43}, {10, 40}, {13, 40}, {3, 7}, {5, 61}, {7, 25}, {8, 12}, {30, 9}, {32, 9}};
        for (const auto& h : headers)
        {
            const SGfxFileSet& s = manager.GetSet(h.m_iSet);
            ASSERT_NE(s.m_pGraphics, nullptr) << h.m_iSet;
            // The header value is the byte at offset 16 of the 20-byte header in front of the
            // sprites.
            EXPECT_EQ(s.m_pGraphics[16], h.m_iHeader) << h.m_iSet;
        }
        // The accessory icons and the waves are registered with the library.
        EXPECT_EQ(m_Lumenforge.GetAccessoryIcons().size(), 94u);
        EXPECT_EQ(m_Lumenforge.GetWaveRange(1).m_iFirst, 4096);
        EXPECT_GT(m_Lumenforge.GetBorderstoneRange().m_iCount, 0);
        EXPECT_NE(manager.GetSet(2).m_pGraphics, nullptr);
    }
}

// Checks the frame counts against the source through the manager and through the interface the
// simulation uses, then the first sprite of each group. A mismatch means that gfx.lib and the
// readable sources have drifted apart or that a table is read wrongly.
TEST_F(GfxDataTest, FrameCountsReadBackEqualTheSources)
{
    CGfxManager manager(false);
    manager.LoadStandardSets();
    IGfxFrameCounts& simulation = manager.GetFrameCounts();
    for (int set : {20, 21, 22, 23, 10, 11, 12, 13, 3, 5, 7, 8, 6, 30, 31, 32})
    {
        const SGfxSource source = ReadSource(set);
        for (int a = 0; a < source.m_iAnimations; ++a)
        {
            const auto it = source.m_Anims.find(a);
            // Building sets are addressed by direction entry, not by animation and direction. So
            // the entry range of building a is looked up first, and frame list position d belongs
            // to entry first + d.
            if (set >= 10 && set <= 13)
            {
                if (it == source.m_Anims.end())
                    continue;
                int first = 0, last = 0;
                ASSERT_TRUE(manager.GetEntryRange(set, a, first, last)) << set << "/" << a;
                ASSERT_EQ(last - first + 1, int(it->second.m_Frames.size()));
                for (size_t d = 0; d < it->second.m_Frames.size(); ++d)
                    EXPECT_EQ(manager.GetBuildingFrameCount(set - 10, first + int(d)), it->second.m_Frames[d]);
                continue;
            }
            // An animation the source leaves out is empty in the set, and an empty animation
            // counts one frame.
            const int expected = it == source.m_Anims.end() ? 1 : it->second.m_Frames[0];
            ASSERT_EQ(manager.GetFrameCount(set, a, 0), expected) << set << "/" << a;
            // Sets 3, 7 and 30 to 32 have no simulation look-up here and take the expected value
            // itself.
            const int simulated = set >= 20 && set <= 23 ? simulation.GetSettlerFrameCount(set - 20, a)
                                  : set == 5             ? simulation.GetDecoFrameCount(a)
                                  : set == 6             ? simulation.GetEffectFrameCount(a)
                                  : set == 8             ? simulation.GetAnimalFrameCount(a)
                                                         : expected;
            EXPECT_EQ(simulated, expected) << set << "/" << a;
        }
        for (const auto& [group, anim] : source.m_Groups)
        {
            // The last digit of the set number is the people or the vehicle set: 22 becomes people
            // 2 and 31 vehicle set 1. The order of the conditions matters, since set >= 30 must be
            // caught before set >= 20.
            const int first = set == 5    ? manager.GetDecoFirstSprite(group)
                              : set == 8  ? manager.GetAnimalFirstSprite(group)
                              : set >= 30 ? manager.GetVehicleFirstSprite(set - 30, group)
                              : set >= 20 ? manager.GetFirstSpriteIndex(set - 20, group)
                                          : anim;
            EXPECT_EQ(first, anim) << set << " group " << group;
        }
    }
    // What the decoration manager compares: the last withering sprites.
    for (int sprite : {386, 438, 444, 449})
        EXPECT_GT(manager.GetDecoFrameCount(sprite), 0);
    // Group 162 has to start at sprite 380 and group 211 at 445, which makes 386 the seventh
    // sprite of the one and 449 the fifth of the other.
    EXPECT_EQ(manager.GetDecoFirstSprite(162) + 6, 386);
    EXPECT_EQ(manager.GetDecoFirstSprite(211) + 4, 449);
}
// Every effect the spells play is an animation of the effects set: the
// ones the magic table names for each people's spells and the ones the
// spell handlers play themselves, the latter under their own names.
TEST_F(GfxDataTest, EverySpellEffectIsAnAnimationOfTheEffectsSet)
{
    const SGfxSource source = ReadSource(6);
    const CMagicTable table;
    for (int people = 0; people < CMagicTable::PEOPLE_COUNT; ++people)
        for (int spell = 0; spell < CMagicTable::SPELL_COUNT; ++spell)
        {
            const int effect = table.GetEffect(people, spell);
            // 0 stands for a spell without an effect.
            if (effect == 0)
                continue;
            const auto it = source.m_Anims.find(effect);
            ASSERT_NE(it, source.m_Anims.end()) << people << "/" << spell;
            EXPECT_GE(it->second.m_Frames.at(0), 1) << effect;
        }
    // Comparing the name as well as the number catches a number that still exists but has come to
    // mean another animation.
    const std::pair<int, const char*> named[] = {
        {23, "EFFECT_VMAGIC_THORSHAMMER"},     {24, "EFFECT_RMAGIC_GIFTOFGOD"},
        {27, "EFFECT_RMAGIC_CHANGEGOOD"},      {30, "EFFECT_RMAGIC_SMELTSNOW"},
        {34, "EFFECT_VMAGIC_BLOODRUSH_SMALL"}, {36, "EFFECT_RMAGIC_REFRESHRESOURCES"},
        {37, "EFFECT_MMAGIC_FERTILITY"},       {41, "EFFECT_MMAGIC_RAISERANK"},
        {45, "EFFECT_VMAGIC_FREEZESOLDIERS_SMALL"}, {47, "EFFECT_MMAGIC_STONECURSE"},
        {48, "EFFECT_RMAGIC_FOODFISH"},        {54, "EFFECT_MAGIC_SETTLER01"},
        {55, "EFFECT_MAGIC_SETTLER02"},        {56, "EFFECT_MAGIC_SETTLER03"},
    };
    for (const auto& [effect, name] : named)
    {
        const auto it = source.m_Anims.find(effect);
        ASSERT_NE(it, source.m_Anims.end()) << name;
        EXPECT_EQ(it->second.m_Name, name);
        EXPECT_GE(it->second.m_Frames.at(0), 1) << name;
    }
}
}  // namespace
// The Dark Tribe's farm and farmer wait for their pictures as the bundled
// sets count them: the farm's growing and finishing animations are its own
// accessory strips, its capacity the frames of its mushroom image, and the
// farmer's planting lasts its animation, each read through the game's
// readers.
TEST_F(GfxDataTest, TheMushroomFarmsAndItsFarmersWaitsAreTheFramesOfTheirPictures)
{
    constexpr int DARK = 3;
    constexpr uint8_t EVENT_PATCH = 2;
    // The job steps of the farmer's lists.
    constexpr uint8_t GO_TO_POS = 7, GO_TO_TARGET = 10, GO_HOME = 14, CHECKIN = 24, PLANT = 25, ROUGHLY = 33;
    CGfxManager manager(false);
    ASSERT_TRUE(manager.LoadStandardSets());
    // The services refer to parts of the manager, so they are declared after it: locals are
    // destroyed in reverse order, and the services go first.
    TScopedService<IGfxFrameCounts> frames(&manager.GetFrameCounts());
    TScopedService<IGfxSpriteIndex> sprites(&manager.GetSpriteIndex());
    // The names in the XML texts are resolved through these symbols, so they are registered before
    // the table is loaded.
    RegisterGameDataSymbols();
    BuildingInfoTable& buildings = BuildingInfoTable::Get();
    buildings.LoadFromText(ReadDataFile("BuildingInfo.xml"), ReadDataFile("BuildingTrigger.xml"));
    EXPECT_TRUE(buildings.GetUnknownNames().empty());
    const int first = Service<IGfxFrameCounts>().GetBuildingFirstSprite(DARK, BuildingType::MUSHROOMFARM);
    EXPECT_EQ(CDarkMushroomFarmRole::ComputeCapacity(DARK), 4);
    const SBuildingInfo& farm = buildings.GetInfo(DARK, BuildingType::MUSHROOMFARM);
    const std::pair<int, int> slots[] = {{CDarkMushroomFarmRole::GROWING_SLOT, 12},
                                         {CDarkMushroomFarmRole::FINISHING_SLOT, 10}};
    for (const auto& [slot, count] : slots)
    {
        // A patch with job 0 is passed over even if its slot matches. The slot is captured with an
        // initializer because C++17 does not let a lambda capture a structured binding.
        const auto inSlot = [slot = slot](const SAnimPatch& p) { return p.m_iJob != 0 && p.m_bySlot == slot; };
        const auto patch = std::find_if(farm.m_aPatches.begin(), farm.m_aPatches.end(), inSlot);
        ASSERT_NE(patch, farm.m_aPatches.end()) << slot;
        // The first three entries of a building are its images and the accessory strips follow, so
        // slot 0 is entry first + 3.
        EXPECT_EQ(patch->m_iJob, first + 3 + slot);
        EXPECT_EQ(patch->m_byType, EVENT_PATCH);
        EXPECT_EQ(Service<IGfxFrameCounts>().GetBuildingFrameCount(DARK, patch->m_iJob), count) << slot;
    }
    // The table is shared by the whole process, so it is emptied for the tests that follow.
    buildings.Clear();

    const std::string jobText = ReadDataFile("JobInfo.xml");
    const std::string soundText = ReadDataFile("jobSoundList.xml");
    const std::string valueText = ReadDataFile("settlerValues.xml");
    CConfigManager& symbols = *CConfigManager::GetInstance();
    const CJobInfoMgr jobs(symbols, jobText.data(), jobText.size(), soundText.data(), soundText.size());
    CSettlerMgr::LoadSettlerValues(symbols, valueText.data(), valueText.size());
    const SSettlerTypeInfo& farmer = GetSettlerTypeInfo(DARK, SETTLER_MUSHROOMFARMER);
    // This check is fatal because the code below indexes lists 0 to 2.
    ASSERT_GE(farmer.m_AnimLists.size(), 3u);
    // Entry 0 and 1 take him to the farm, entry 2 out to plant and back.
    const std::vector<uint8_t> tasks[] = {
        {GO_TO_TARGET, CHECKIN}, {ROUGHLY, GO_TO_TARGET, CHECKIN}, {GO_TO_POS, PLANT, GO_HOME, CHECKIN}};
    for (size_t entry = 0; entry < 3; ++entry)
    {
        const CJobList* list = jobs.GetJobList(DARK, farmer.m_AnimLists[entry]);
        ASSERT_NE(list, nullptr) << entry;
        std::vector<uint8_t> got;
        for (const CEntityTask& part : *list)
            got.push_back(part.m_byTask);
        EXPECT_EQ(got, tasks[entry]) << entry;
    }
    // Part 1 of the third list is PLANT, as the comparison above requires.
    const CEntityTask& plant = (*jobs.GetJobList(DARK, farmer.m_AnimLists[2]))[1];
    const int planting = Service<IGfxFrameCounts>().GetSettlerFrameCount(DARK, plant.m_sJob);
    // A count of 1 is also what a missing animation gives, so only a larger one shows that the
    // planting animation was found.
    EXPECT_GT(planting, 1);
    EXPECT_EQ(plant.m_byFrameCount, planting);
    EXPECT_EQ(plant.m_byDuration, planting) << "a part without a duration lasts its animation";
    ClearSettlerTypeTable();
}
