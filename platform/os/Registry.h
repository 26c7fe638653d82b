#pragma once
// The registry: a small text store, by default Keystead/registry.txt in the
// user's configuration folder ($XDG_CONFIG_HOME or ~/.config); the
// environment variable KS_REGISTRY_FILE or SetRegistryFile names another.
//
// The file holds one "[ROOT\Key\Path]" line per key followed by its values:
//   "Name"=dword:0000002a
//   "Name"="text with \" and \\ escaped"
// Key paths and value names are matched without regard to letter case.

#include <cstdint>
#include <string>

namespace ksos {

enum class ERegistryRoot { LocalMachine, CurrentUser };

// An empty path returns to the environment's choice or the default.
void SetRegistryFile(const char* path);
std::string RegistryFile();

bool RegistryKeyExists(ERegistryRoot root, const char* key);
bool RegistryReadDword(ERegistryRoot root, const char* key, const char* name, uint32_t& value);
bool RegistryReadString(ERegistryRoot root, const char* key, const char* name, std::string& value);
bool RegistryWriteDword(ERegistryRoot root, const char* key, const char* name, uint32_t value);
bool RegistryWriteString(ERegistryRoot root, const char* key, const char* name, const char* value);
bool RegistryDeleteValue(ERegistryRoot root, const char* key, const char* name);

}  // namespace ksos
