// Chunk 165: the land animals stored and loaded back, and damaged texts
// refused before any animal enters the game.

#include "WorldObjects/tests/AnimalFixture.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "WorldObjects/Animal/LandAnimal.h"

namespace
{
const char* const ALL_GRASS = "size 64\nfill ground 16\n";

std::string Config()
{
    return AnimalConfig("    LAND_POP = 8\r\n", AnimalSection("ANIMAL_BOAR", 4, 1) + AnimalSection("ANIMAL_WOLF", 4, 0));
}

// A stored game with a boar and a wolf that lived a while; boarText, when
// given, receives the boar's own record.
std::string StoredAnimals(CAnimalGame& game, std::string* boarText = nullptr)
{
    const int boar = g_cAnimalMgr.AddAnimal(10, 10, 1);
    g_cAnimalMgr.AddAnimal(30, 30, 14);
    for (int i = 0; i < 200; ++i)
        game.Tick();
    if (boarText)
    {
        CPersistOutStream stream;
        g_pMapObjectMgr->GetEntity(boar)->Store(stream);
        *boarText = stream.str();
    }
    return g_cAnimalMgr.StoreText();
}

void DeleteAnimals()
{
    for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
        if (const IEntity* e = g_pMapObjectMgr->GetEntity(id); e && e->GetKind() == EntityKind::ANIMAL)
        {
            const_cast<IEntity*>(e)->RemoveFromMapIfPlaced();
            g_pMapObjectMgr->DeleteEntity(id);
        }
}

int AnimalCount()
{
    int count = 0;
    for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
        if (const IEntity* e = g_pMapObjectMgr->GetEntity(id); e && e->GetKind() == EntityKind::ANIMAL)
            ++count;
    return count;
}

void Load(const std::string& text) { g_cAnimalMgr.LoadChunkText(text.data(), text.size()); }

// Replaces the n-th blank-separated number of the text.
std::string WithNumber(const std::string& text, int n, const std::string& value)
{
    size_t pos = 0;
    for (int i = 0; i <= n; ++i)
    {
        pos = text.find_first_not_of(' ', pos);
        if (i == n)
            break;
        pos = text.find(' ', pos);
    }
    const size_t end = text.find(' ', pos);
    return text.substr(0, pos) + value + text.substr(end);
}

TEST(AnimalChunkTest, RoundTripGivesTheSameText)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(Config());
    game.Init();
    const std::string text = StoredAnimals(game);
    ASSERT_EQ(text.substr(0, 6), " 1  2 ");
    DeleteAnimals();
    ASSERT_EQ(AnimalCount(), 0);
    Load(text);
    EXPECT_EQ(AnimalCount(), 2);
    EXPECT_EQ(g_cAnimalMgr.StoreText(), text);
    game.Init();
    EXPECT_EQ(g_cAnimalMgr.GetTotal(), 2);
    EXPECT_EQ(g_cAnimalMgr.GetNonHuntable(), 1);
}

TEST(AnimalChunkTest, DamagedTextsAreRefusedWithoutAnyAnimal)
{
    CAnimalGame game(ALL_GRASS);
    game.Configure(Config());
    game.Init();
    std::string boarText;
    const std::string text = StoredAnimals(game, &boarText);
    DeleteAnimals();
    // Field numbers of the text: 0 chunk version, 1 count, 2 class id of
    // the first animal.
    const std::string first = " 1  2 " + boarText;
    struct SCase
    {
        const char* m_pName;
        std::string m_Text;
    };
    const SCase cases[] = {
        {"version 2", WithNumber(text, 0, "2")},
        {"version 0", WithNumber(text, 0, "0")},
        {"count beyond the animals", WithNumber(text, 1, "3")},
        {"negative count", WithNumber(text, 1, "-1")},
        {"unknown class", WithNumber(text, 2, "9999")},
        {"cut short", first},
    };
    for (const SCase& c : cases)
    {
        EXPECT_THROW(Load(c.m_Text), CKZInvalidMapException) << c.m_pName;
        EXPECT_EQ(AnimalCount(), 0) << c.m_pName;
    }
    // The count just inside: one animal of the two.
    Load(WithNumber(first, 1, "1"));
    ASSERT_EQ(AnimalCount(), 1);
    EXPECT_EQ(g_cAnimalMgr.StoreText(), " 1  1 " + boarText);
}
}  // namespace
