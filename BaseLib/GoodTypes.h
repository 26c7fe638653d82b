#pragma once
// The numbers of the goods: the values of the GOOD_ symbols that the
// configuration and the GameData files name (BaseLib/SymbolTables.cpp builds
// that symbol list from these names), shared by every layer that names a
// good in code.

constexpr int GOOD_NO_GOOD = 0;
constexpr int GOOD_AGAVE = 1;
constexpr int GOOD_AMMO = 2;
constexpr int GOOD_ARMOR = 3;
constexpr int GOOD_AXE = 4;
constexpr int GOOD_BATTLEAXE = 5;
constexpr int GOOD_BLOWGUN = 6;
constexpr int GOOD_BOARD = 7;
constexpr int GOOD_BOW = 8;
constexpr int GOOD_BREAD = 9;
constexpr int GOOD_COAL = 10;
constexpr int GOOD_FISH = 11;
constexpr int GOOD_FLOUR = 12;
constexpr int GOOD_GOAT = 13;
constexpr int GOOD_GOLDBAR = 14;
constexpr int GOOD_GOLDORE = 15;
constexpr int GOOD_GRAIN = 16;
constexpr int GOOD_GUNPOWDER = 17;
constexpr int GOOD_HAMMER = 18;
constexpr int GOOD_HONEY = 19;
constexpr int GOOD_IRONBAR = 20;
constexpr int GOOD_IRONORE = 21;
constexpr int GOOD_LOG = 22;
constexpr int GOOD_MEAD = 23;
constexpr int GOOD_MEAT = 24;
constexpr int GOOD_PICKAXE = 25;
constexpr int GOOD_PIG = 26;
constexpr int GOOD_ROD = 27;
constexpr int GOOD_SAW = 28;
constexpr int GOOD_SCYTHE = 29;
constexpr int GOOD_SHEEP = 30;
constexpr int GOOD_SHOVEL = 31;
constexpr int GOOD_STONE = 32;
constexpr int GOOD_SULFUR = 33;
constexpr int GOOD_SWORD = 34;
constexpr int GOOD_TEQUILA = 35;
constexpr int GOOD_WATER = 36;
constexpr int GOOD_WINE = 37;

// The goods' numbers run 0 (no good) to GOOD_COUNT - 1.
constexpr int GOOD_COUNT = 38;
