#pragma once
// The running game in a window: the headless game's run, each tick's
// frame drawn by the graphics engine and shown in an SDL window, the
// frames after the ticks the options name saved as grabs. The window only
// shows: the game prints, computes and saves what it would without it.

#include <iosfwd>

#include "Main/HeadlessOptions.h"

// The program's exit code: 0 once the game ran, 1 when there is no display
// or the game was refused (a line on standard error says why).
int RunWindowGame(const SHeadlessOptions& options, std::ostream& out, std::ostream& err);
