#pragma once
// Writes a map source as a map file: the information chunk (1), the
// landscape chunk (13) and the object chunk (6) in a chunk container.

#include <iosfwd>
#include <string>

class CMapSource;

void WriteMapFile(const CMapSource& map, const std::string& path);
// Writes the map file beside path and puts it in path's place only when it
// was written in full: a failure leaves what was at path as it was, and no
// partial file. False with the reason in words.
bool ReplaceMapFile(const CMapSource& map, const std::string& path, std::string& problem);

// The kzmap command line:
//   kzmap build [--data <folder>] <source> <map file>
//                                     writes the map file of a source; with the
//                                     building data of the folder no two
//                                     footprints may share a cell
//   kzmap list <container>...         lists the chunks of map files and saved games
//   kzmap --help                      the usage on out
// Returns the exit code: 0 done, 2 a usage error (the usage on err), a bad
// source or a damaged or unreadable file (with the reason on err).
int RunMapTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
