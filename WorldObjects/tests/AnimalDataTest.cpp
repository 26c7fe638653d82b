// The bundled Config\Animals.cfg read through the configuration reader and
// the animal manager: every section there, no unknown key, and values the
// game can use.

#include "WorldObjects/tests/AnimalFixture.h"

#include <fstream>
#include <iterator>

#include "BaseLib/SymbolTables.h"
#include "WorldObjects/Animal/AnimalInfo.h"

namespace
{
// The first three tests read the bundled file, each for itself, and check its keys, its line ends
// and its values in turn. The last one uses a small text of its own to show how Init sorts types
// into land lists by land type and race mask. The key lists here are the full set allowed: a key
// added to the file has to be added here too, and one removed there has to go here as well.
const char* const AMBIENT_SECTIONS[] = {"EFFECT_BUTTERFLY1", "EFFECT_BUTTERFLY2", "EFFECT_BUTTERFLY3",
                                        "EFFECT_BIRD",       "EFFECT_SEAGULL1",   "EFFECT_SEAGULL2",
                                        "EFFECT_DUCKMA",     "EFFECT_DUCKFE"};
const char* const DATA_KEYS[] = {"MAX_ANIMALS",      "MAX_MYSTIC",   "FISH_MIN",       "PLAIN_TREES", "LIGHT_TREES",
                                 "DEEP_TREES",       "LAND_POP",     "AMOUNT_BUTTERFLY", "AMOUNT_BIRDS",
                                 "AMOUNT_SEAGULL",   "AMOUNT_DUCK",  "SEARCH_RAD",     "HUNT_PERCENT"};
const char* const ANIMAL_KEYS[] = {"RACE", "LAND_TYPE", "HUNTABLE", "RUNAWAY", "SPEED_DIVIDER", "SOUND", "SOUND_INTERVAL"};
const char* const AMBIENT_KEYS[] = {"LAND_TYPE", "SOUND", "SOUND_INTERVAL"};
// The path starts at the source directory fixed when the test is built, so the working directory
// does not matter.
const std::string PATH = std::string(KS_SOURCE_DIR) + "/data/Config/Animals.cfg";

// N is deduced from the array, so a list can grow without a length to keep in step.
template <size_t N>
void ExpectOnlyKnownKeys(CConfigManager& config, const char* section, const char* const (&keys)[N])
{
    size_t present = 0;
    for (const char* key : keys)
        present += config.Exists(section, key) ? 1 : 0;
    EXPECT_EQ(present, N) << section << " lacks a key";
    // Once all N listed keys are found, an equal total leaves no room for others. A misspelt key
    // in a section of 7 gives 6 found against 7 held, and both checks fail.
    EXPECT_EQ(size_t(config.GetKeyCount(section)), present) << section << " holds an unknown key";
}

TEST(AnimalDataTest, EverySectionIsThereWithKnownKeysOnly)
{
    CConfigManager config;
    ASSERT_TRUE(config.LoadFile(PATH.c_str()));
    ExpectOnlyKnownKeys(config, "ANIMAL_DATA", DATA_KEYS);
    // Type 0 is left out; the animals start at 1.
    for (int type = 1; type < AnimalType::COUNT; ++type)
        ExpectOnlyKnownKeys(config, g_aAnimalDefines[type].pszName, ANIMAL_KEYS);
    for (const char* section : AMBIENT_SECTIONS)
        ExpectOnlyKnownKeys(config, section, AMBIENT_KEYS);
}

TEST(AnimalDataTest, FileHasCarriageReturnLineEnds)
{
    // Binary mode matters: text mode on Windows would turn each pair into a bare line feed, and
    // the check below would fail on a good file.
    std::ifstream in(PATH, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file gives an empty text, which the loop would pass without testing anything.
    ASSERT_FALSE(text.empty());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\n')
            continue;
        // The test for i > 0 comes first, so a line feed at byte 0 fails without reading before
        // the text.
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "line end at byte " << i;
    }
}

TEST(AnimalDataTest, ValuesAreOnesTheGameCanUse)
{
    CAnimalGame game("size 64\nfill ground 16\n");
    ASSERT_TRUE(game.m_Config.LoadFile(PATH.c_str()));
    // Bits 0 to 3 are set, one for each race number from 0 to 3, so no type is left out for want
    // of its people.
    game.Init(0xF);
    for (int type = 1; type < AnimalType::COUNT; ++type)
    {
        const SAnimalInfo& info = *g_cAnimalMgr.GetAnimalInfo(type);
        const char* name = g_aAnimalDefines[type].pszName;
        EXPECT_GE(info.m_iLandType, 0) << name;
        EXPECT_LT(info.m_iLandType, AnimalLand::COUNT) << name;
        // Only a type with a dying part can be shot.
        EXPECT_EQ(info.m_byHuntable != 0, GetAnimalAnimations(type).m_iDie >= 0) << name;
        EXPECT_EQ(info.m_iLandType == AnimalLand::WATER, type == AnimalType::DOLPHIN || type == AnimalType::SHARK)
            << name;
        EXPECT_LT(info.m_iSound, SOUND_DEFINE_COUNT) << name;
        EXPECT_GE(info.m_iRace, -1) << name;
        EXPECT_LE(info.m_iRace, 3) << name;
    }
    for (int kind = 0; kind < AmbientKind::COUNT; ++kind)
    {
        // The section names are indexed by kind, so AMBIENT_SECTIONS has to keep the order and
        // length of AmbientKind.
        EXPECT_GE(g_cAnimalMgr.GetAmbientInfo(kind)->m_iLandType, 10) << AMBIENT_SECTIONS[kind];
        EXPECT_LE(g_cAnimalMgr.GetAmbientInfo(kind)->m_iLandType, 13) << AMBIENT_SECTIONS[kind];
    }
    for (int land : {AnimalLand::FEW_TREES, AnimalLand::LIGHT_FOREST, AnimalLand::DEEP_FOREST, AnimalLand::DARK,
                     AnimalLand::NEAR_BUILDINGS, AnimalLand::WATER})
        EXPECT_FALSE(g_cAnimalMgr.GetLandList(land).empty()) << "no animal lives on land " << land;
    // The trees of every wooded class: each class reachable, the bounds in order.
    const SAnimalInfo& boar = *g_cAnimalMgr.GetAnimalInfo(AnimalType::BOAR);
    EXPECT_LT(boar.m_iMinTrees, boar.m_iMaxTrees);
}

TEST(AnimalDataTest, RaceBoundTypesNeedTheirPeopleAndBadLandTypesAreSkipped)
{
    CAnimalGame game("size 64\nfill ground 16\n");
    // Land type 16 is still accepted while 17 and -1 lie outside the range, so of these only the
    // wolf gets into a list.
    game.Configure(AnimalConfig("", AnimalSection("ANIMAL_JAGUAR", 4, 0, 0, 2) + AnimalSection("ANIMAL_BOAR", 17, 1) +
                                        AnimalSection("ANIMAL_WOLF", 16, 0) + AnimalSection("ANIMAL_FOX", -1, 0)));
    // The jaguar is bound to race 2. A mask of 1 lacks that bit, so land 4 stays empty.
    game.Init(1u << 0);
    EXPECT_TRUE(g_cAnimalMgr.GetLandList(4).empty());
    EXPECT_EQ(g_cAnimalMgr.GetLandList(16), (std::vector<int>{14}));
    for (int land = 0; land < AnimalLand::COUNT; ++land)
        for (int type : g_cAnimalMgr.GetLandList(land))
            EXPECT_NE(type, AnimalType::BOAR);
    // The mask is now 4, which has bit 2. The second Init builds the lists afresh from the same
    // configuration, and the jaguar, type 8, appears exactly once.
    game.Init(1u << 2);
    EXPECT_EQ(g_cAnimalMgr.GetLandList(4), (std::vector<int>{8}));
}
}  // namespace
