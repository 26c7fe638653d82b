#pragma once
// The game's native script tables, registered by the script manager after
// the define and constant tables.

class CLuaState;

// Game: the clock, random numbers, the players and the win and loss rules.
void RegisterGameTable(CLuaState& state);
// Map: its size and the view.
void RegisterMapTable(CLuaState& state);
// Goods: the amounts players hold, piles dropped on the ground.
void RegisterGoodsTable(CLuaState& state);
// True (traced) while a loaded game starts: the natives that change the
// shared game do nothing then.
bool IsRefusedAtLoadedStart(const char* name);

// The text number of a text key; 2309 for an empty or unknown key.
int GetTextIdByName(const char* key);
// Game minutes at the tick: trunc(tick x 0.071 in single precision) / 60.
int GameMinutes(unsigned tick);
