#pragma once
// Writes a map source as a map file: the information chunk (1), the
// landscape chunk (13) and the object chunk (6) in a chunk container.

#include <iosfwd>
#include <string>

class CMapSource;

void WriteMapFile(const CMapSource& map, const std::string& path);

// The kzmap command line:
//   kzmap build <source> <map file>   writes the map file of a source
//   kzmap list <container>...         lists the chunks of map files and saved games
// Returns the exit code: 0 done, 1 usage, 2 a bad source or a damaged or
// unreadable file (with the reason on err).
int RunMapTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
