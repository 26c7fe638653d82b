#pragma once
// kscript: runs a map script headless in the game's script sandbox, for
// map authors. The tables of named numbers are registered, and every game
// native answers 0 (there is no world); the script's
// register_functions and new_game run after the chunk when it defines them,
// each with the start-up budget. Prints what the script printed and one
// closing line: "script ended", or "script stopped after N instructions:"
// and the reason (instruction limit, memory limit, error: <text>).
// Exit code 0 when it ended, 1 when it stopped, 2 for a wrong command line
// or an unreadable file.

#include <ostream>

int RunKScript(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
