// What the game would refuse or silently drop of a map: kzmap refuses it,
// naming the line (both lines where a second one repeats the first).
#include <gtest/gtest.h>

#include <string>

#include "BaseLib/MapFile.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
std::string Refusal(const std::string& text)
{
    try
    {
        CMapSource::Parse(text).CheckGameRules();
    }
    catch (const CMapSourceError& e)
    {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(MapSourceGameRulesTest, RefusesWhatTheGameRefuses)
{
    const struct
    {
        const char* m_pszText;
        const char* m_pszSaid;
    } cases[] = {
        {"size 64\n", "no players line: the game refuses a map without players"},
        {"size 64\nplayers 0\n", "line 2: the game refuses a map without players: players 1..8"},
        {"size 64\nplayers 1\n", ""},
        {"size 64\nplayers 8\n", ""},
        {"size 64\nplayers 9\n", "line 2: players out of range: 9"},
        {"size 16\nplayers 2\nplayer 2 roman 1 1 \"a\"\nplayer 2 maya 3 3 \"b\"\n",
         "line 4: player 2 given twice, first on line 3"},
        {"size 16\nplayers 2\nplayer 1 roman 1 1 \"a\"\nplayer 2 maya 3 3 \"b\"\n", ""},
        {"size 16\nplayers 1\nsetup 0 \"a\" human:0\nsetup 1 \"b\" human:0\nsetup 0 \"c\" computer:1\n",
         "line 5: setup 0 given twice, first on line 3"},
        // Owners name map players; the game has no ninth.
        {"size 16\nplayers 1\ncell owner 1 1 8\nfill owner 0\n", ""},
        {"size 16\nplayers 1\ncell owner 1 1 9\n", "line 3: owner (a map player 1..8, or 0) out of range: 9"},
        {"size 16\nplayers 1\nfill owner 255\n", "line 3: owner (a map player 1..8, or 0) out of range: 255"},
        {"size 16\nplayers 1\nrect owner 0 0 3 3 9\n", "line 3: owner (a map player 1..8, or 0) out of range: 9"},
        {"size 16\nplayers 1\ndisc owner 4 4 2 9\n", "line 3: owner (a map player 1..8, or 0) out of range: 9"},
        {"size 16\nplayers 1\nlegend owner a 9\n", "line 3: owner (a map player 1..8, or 0) out of range: 9"},
        {"size 16\nplayers 1\nlegend ground a 9\n", ""},
        // The new game's map build takes a script of fewer than 4 bytes for none.
        {"size 16\nplayers 1\nscript\nab\nend script\n", "line 3: the game takes a script shorter than 4 bytes for none"},
        {"size 16\nplayers 1\nscript\nabc\nend script\n", ""},
        // The game drops a start building some of whose cells (up to 14 from
        // its position) would lie off the map, and what belongs to a player
        // beyond the count.
        {"size 64\nplayers 1\nbuilding 14 14 48 1\nbuilding 49 49 3 1\n", ""},
        {"size 64\nplayers 1\nbuilding 13 30 48 1\n",
         "line 3: a building within 14 cells of the map's edge (x and y 14 to 49): the game leaves it out"},
        {"size 64\nplayers 1\nbuilding 30 13 48 1\n",
         "line 3: a building within 14 cells of the map's edge (x and y 14 to 49): the game leaves it out"},
        {"size 64\nplayers 1\nbuilding 50 30 48 1\n",
         "line 3: a building within 14 cells of the map's edge (x and y 14 to 49): the game leaves it out"},
        {"size 64\nplayers 1\nbuilding 30 50 48 1\n",
         "line 3: a building within 14 cells of the map's edge (x and y 14 to 49): the game leaves it out"},
        {"size 64\nplayers 2\nbuilding 30 30 48 2\nsettler 1 1 1 2\n", ""},
        {"size 64\nplayers 2\nbuilding 30 30 48 3\n",
         "line 3: a building of player 3 beyond the player count of 2: the game leaves it out"},
        {"size 64\nplayers 2\nsettler 1 1 1 3\n",
         "line 3: a settler of player 3 beyond the player count of 2: the game leaves it out"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.m_pszText), c.m_pszSaid) << c.m_pszText;
}

TEST(MapSourceGameRulesTest, AScriptLongerThanAMapChunkIsRefused)
{
    CMapSource map = CMapSource::Parse("size 16\nplayers 1\nscript\nx\nend script\n");
    map.m_Script = std::string(KZ::CMapFile::MAX_CHUNK_LENGTH, 'x');
    EXPECT_NO_THROW(map.CheckGameRules());
    map.m_Script->push_back('x');
    try
    {
        map.CheckGameRules();
        ADD_FAILURE() << "a script past the chunk limit was accepted";
    }
    catch (const CMapSourceError& e)
    {
        EXPECT_STREQ(e.what(), "line 3: the script has 268435457 bytes, more than the 268435456 a map chunk holds");
    }
}
