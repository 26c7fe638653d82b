#pragma once
// The game's native script tables, registered by the script manager after
// the define and constant tables.

class CLuaState;

// Game: the clock, random numbers, the players and the win and loss rules.
void RegisterGameTable(CLuaState& state);
// Map: its size and the view.
void RegisterMapTable(CLuaState& state);
// Settlers and Buildings: creating, counting and removing units.
void RegisterSettlersTables(CLuaState& state);
// Goods: the amounts players hold, piles dropped on the ground.
void RegisterGoodsTable(CLuaState& state);
// True (traced) while a loaded game starts: the natives that change the
// shared game do nothing then.
bool IsRefusedAtLoadedStart(const char* name);

// Puts back every configuration value a script changed (at game end).
void RestoreConfigVars();
// Whether a script may change variables of the configuration section: the
// game's rules (logic, transport and supply priorities, animals), never the
// saved settings or the command line.
bool IsScriptConfigSection(const char* section);

// The text number of a text key; 2309 for an empty or unknown key.
int GetTextIdByName(const char* key);
// Game minutes at the tick: trunc(tick x 0.071 in single precision) / 60.
int GameMinutes(unsigned tick);
