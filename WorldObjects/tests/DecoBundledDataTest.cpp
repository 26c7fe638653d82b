/*
 * Checks the bundled maps and the object data file against the object type numbers that the code
 * uses. Most of the tests read the sources directly and need no world. The types that
 * MapObjectTypes collects from the maps feed the check of ObjectInfo.xml, so a map that places a
 * new type also needs a record there. The last test builds a world from each map in turn through
 * the fixture and counts what stands on it, which requires a reset between maps.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <set>

#include "DecoTestFixture.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldCore/SpiralTable.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
// The tests below loop over this list, so a new map is covered once it is named here.
const char* const BUNDLED_MAPS[] = {"TestSmall.txt", "TwoIslands.txt", "Varied512.txt"};

// Every object type the bundled maps place.
std::set<int> MapObjectTypes(const char* name)
{
    const CMapSource map = CMapSource::ParseFile(std::string(KS_SOURCE_DIR "/data/Map/") + name);
    std::set<int> types;
    for (int y = 0; y < map.GetSize(); ++y)
        for (int x = 0; x < map.GetSize(); ++x)
            if (const int type = map.Get(CMapSource::OBJECT, x, y))
                types.insert(type);
    return types;
}

TEST(DecoBundledDataTest, TheObjectTypeSymbolsAreUniqueAndInRange)
{
    std::set<std::string> names;
    for (int i = 0; i < OBJECT_DEFINE_COUNT; ++i)
    {
        // The insertion reports false for a name that is already in the set.
        EXPECT_TRUE(names.insert(g_aObjectDefines[i].pszName).second) << g_aObjectDefines[i].pszName;
        EXPECT_GE(g_aObjectDefines[i].iValue, 0);
        EXPECT_LE(g_aObjectDefines[i].iValue, DecoType::LAST);
        if (i > 0)
        {
            // Strictly rising values also rule out two symbols for one type.
            EXPECT_GT(g_aObjectDefines[i].iValue, g_aObjectDefines[i - 1].iValue) << g_aObjectDefines[i].pszName;
        }
    }
}

TEST(DecoBundledDataTest, ObjectInfoNamesKnownTypesOnceWithValuesTheCodeHolds)
{
    const std::string text = ReadSourceFile("data/GameData/ObjectInfo.xml");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(text.data(), text.size()));
    std::set<int> types;
    for (pugi::xml_node element : document.document_element().children())
    {
        // Comments and text between the records are nodes too and carry no attributes.
        if (element.type() != pugi::node_element)
            continue;
        const char* name = element.attribute("id").value();
        const int type = ObjectSymbols().GetDefineValue(name);
        // A name that the symbol table does not resolve to an object type fails here.
        EXPECT_TRUE(DecoType::IsValid(type)) << name;
        EXPECT_TRUE(types.insert(type).second) << name << " twice";
        // The default of -1 makes a missing attribute fail the checks below instead of passing as
        // 0.
        const int blocking = element.attribute("blocking").as_int(-1);
        const int building = element.attribute("building").as_int(-1);
        EXPECT_GE(blocking, 0) << name;
        EXPECT_GE(building, 0) << name;
        // The two radii are added up, and their sum has to stay clear of the last rings of the
        // spiral table.
        EXPECT_LT(blocking + building, CSpiralTable::RING_COUNT - 2) << name;
        const int pingPong = element.attribute("pingPong").as_int(-1);
        EXPECT_TRUE(pingPong == 0 || pingPong == 1) << name;
        for (pugi::xml_attribute attribute : element.attributes())
        {
            const std::string key = attribute.name();
            // A misspelt optional attribute such as repellent would otherwise go unnoticed, as no
            // check above asks for it.
            EXPECT_TRUE(key == "id" || key == "blocking" || key == "building" || key == "pingPong" || key == "repellent")
                << name << " " << key;
        }
    }
    // What the maps place, and what the code knows by number.
    std::set<int> needed;
    for (const char* map : BUNDLED_MAPS)
        for (int type : MapObjectTypes(map))
            needed.insert(type);
    for (int type = 1; type <= 22; ++type)
        needed.insert(type);
    for (int type = 124; type <= 136; ++type)
        needed.insert(type);
    for (int type : {41, 162, 184, 185, 186, 187, 188, 209, 210, 211, 212, 213, 214, 216, 217, 253})
        needed.insert(type);
    // An object with a dark counterpart may turn into it, so both ends of the pair need a record.
    for (int type = 1; type <= DecoType::LAST; ++type)
        if (const int dark = GetDarkObjectType(type))
        {
            needed.insert(type);
            needed.insert(dark);
        }
    for (int type : needed)
        EXPECT_TRUE(types.count(type)) << "no record for object type " << type;
}

TEST(DecoBundledDataTest, NoMapObjectSharesItsCellWithAStartPile)
{
    for (const char* name : BUNDLED_MAPS)
    {
        const CMapSource map = CMapSource::ParseFile(std::string(KS_SOURCE_DIR "/data/Map/") + name);
        const std::vector<uint8_t> piles = map.GetPileChunk();
        // A remainder would mean that the records are cut wrongly, and the loop would read past
        // the end.
        ASSERT_EQ(piles.size() % CMapSource::PILE_RECORD_SIZE, 0u);
        for (size_t i = 0; i < piles.size(); i += CMapSource::PILE_RECORD_SIZE)
        {
            // Coordinates are two bytes each, low byte first: 44 and 1 give 44 + 256 = 300.
            const int x = piles[i] | piles[i + 1] << 8;
            const int y = piles[i + 2] | piles[i + 3] << 8;
            EXPECT_EQ(map.Get(CMapSource::OBJECT, x, y), 0) << name << " " << x << ", " << y;
        }
    }
}

class DecoBundledMapTest : public DecoTestFixture
{
};

TEST_F(DecoBundledMapTest, EveryBundledMapBuildsWoodsStonesFlowersAndHives)
{
    for (const char* name : BUNDLED_MAPS)
    {
        SCOPED_TRACE(name);
        // Both the world and the object manager keep what the previous map left, so both are
        // cleared before the next one is built.
        ResetWorld();
        DecoObjMgr::Get().Reset();
        const CMapSource map = CMapSource::ParseFile(std::string(KS_SOURCE_DIR "/data/Map/") + name);
        const auto objects = map.GetObjectChunk();
        BuildWorld(objects, map.GetSize());
        std::map<int, int> cells;  // kind of object -> cells showing it
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        {
            const IEntity* entity = m_pMgr->GetEntity(g_WorldManager.GetStaticObjectId(cell));
            // Cells without an object and those that hold another kind of entity are not counted.
            if (!entity || entity->GetKind() != EntityKind::DECORATION)
                continue;
            const int type = entity->GetType();
            // The first match decides: 1 tree, 2 stone, 3 flower, 4 hive, 5 mushroom, and 6 for
            // the rest, which is not checked.
            const int kind = DecoType::IsTree(type) ? 1 : DecoType::IsStone(type) ? 2 : IsFlowerObjectType(type) ? 3
                             : type == DecoType::HIVE                             ? 4
                             : DecoType::IsMushroom(type)                         ? 5
                                                                                  : 6;
            ++cells[kind];
        }
        EXPECT_GE(cells[1], 10) << "trees";
        EXPECT_GE(cells[2], 4) << "stones";
        EXPECT_GE(cells[3], 4) << "flowers";
        EXPECT_GE(cells[4], 1) << "hives";
        // Mushrooms are required of this map alone.
        if (std::string(name) == "Varied512.txt")
        {
            EXPECT_GE(cells[5], 4) << "mushrooms";
        }
        // Objects never stand on water or on blocked ground.
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        {
            // Unlike the count above, this looks at every static object and not just at
            // decorations.
            if (g_WorldManager.GetStaticObjectId(cell))
            {
                EXPECT_GE(g_WorldManager.GetGroundType(cell), 9) << cell;
            }
        }
    }
}
}  // namespace
