#pragma once
// Maps the game's paths (relative to the installation folder, backslashes,
// e.g. "Config\\GameSettings.cfg") to paths of this host. Each component is
// matched without regard to ASCII letter case, as the game's data expects;
// folder listings are cached so that a lookup does not list a folder every
// time. A component that does not exist is kept as written, so a path for a
// new file resolves to the existing folders plus the new name.

#include <string>

std::string ResolveGamePath(const char* pszGamePath);
// True when the game path names an existing regular file.
bool GameFileExists(const char* pszGamePath);
// Forgets every cached folder listing (a listing is also renewed whenever
// its folder's change time moves).
void ClearGamePathCache();
