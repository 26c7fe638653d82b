#pragma once
// The small one-player maps of the working-building runs, shared by the
// runs themselves and by their saved-and-loaded continuations.

#include <string>

// A Roman sawmill at (30, 30), its worker, four piles of eight logs lying
// anywhere to the south-west and six carriers.
inline std::string SawmillMapSource()
{
    std::string source = "size 64\nplayers 1\nfill ground 16\nrect owner 4 4 59 59 1\nplayer 1 roman 32 32 \"A\"\n"
                         "building 30 30 3 1\nsettler 36 36 12 1\n";
    for (int i = 0; i < 4; ++i)
        source += "pile " + std::to_string(20 + 2 * i) + " 40 22 8 anywhere\n";
    for (int i = 0; i < 6; ++i)
        source += "settler " + std::to_string(24 + i) + " 24 1 1\n";
    return source;
}

// A Roman woodcutter's hut at (24, 24) with a stand of trees to its west, a
// forester's hut at (40, 40), their workers and six carriers.
inline std::string WoodcutterMapSource()
{
    std::string source = "size 64\nplayers 1\nfill ground 16\nfill height 20\nrect owner 2 2 61 61 1\n"
                         "player 1 roman 32 32 \"A\"\nbuilding 24 24 1 1\nbuilding 40 40 2 1\n";
    for (int y = 20; y <= 30; y += 3)
        for (int x = 12; x <= 18; x += 3)
            source += "cell object " + std::to_string(x) + " " + std::to_string(y) + " 1\n";
    source += "settler 30 30 4 1\nsettler 31 30 6 1\n";
    for (int i = 0; i < 6; ++i)
        source += "settler " + std::to_string(30 + i) + " 34 1 1\n";
    return source;
}
