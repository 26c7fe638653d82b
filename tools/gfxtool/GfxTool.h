#pragma once
// The gfxtool command line: builds the graphics sets of the installation
// from their readable sources.
//
//   gfxtool build <output folder> <source>...
//   gfxtool --help
//
// Every source is checked as the game's loader will read it; on any error
// the tool names the source and the rule and writes nothing. Each file is
// written beside its place and put there only when every changed file was
// written in full, so a failure (a full disk) leaves the previous files as
// they were. Returns the exit code: 0 done (or help), 2 a usage error (the
// usage on err), a bad source or an output that cannot be written (the
// reason on err).

#include <iosfwd>

int RunGfxTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
