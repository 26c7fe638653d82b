#pragma once
// The one rule for the names of saved games, for saving, loading and
// reading a saved game's description alike: a plain file name of the
// folder Save, optionally written with one "Save\" in front. A name from
// another machine can name nothing beside or below that folder.

#include <string>

// The file name within the folder Save, or false (and a trace) for a name
// that is empty, too long, holds a separator of either kind, "..", a drive
// or a control character, or "Save\" anywhere but at its start.
bool SavedGameFileName(const std::string& name, std::string& fileName);
// The same rule without a trace, for a command line read before the
// trace starts.
bool IsSavedGameName(const std::string& name);

// The folder of saved games, a host path under the working folder.
inline constexpr const char* SAVE_FOLDER_NAME = "Save";
