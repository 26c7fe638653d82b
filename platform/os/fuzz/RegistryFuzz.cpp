// Feeds arbitrary text to the registry store's reader and writer: reads
// must not fail in any way but a missing value, and a write must keep the
// store readable.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/os/Registry.h"

namespace {

// The store of one input, removed when the input is done.
struct SInputFile {
    const std::string& path;
    ~SInputFile() { std::remove(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("ks-registry-fuzz-" + std::to_string(::getpid()) + ".txt")).string();
    const SInputFile input{path};
    ksos::SetRegistryFile(path.c_str());
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    using ksos::ERegistryRoot;
    uint32_t number = 0;
    std::string text;
    ksos::RegistryKeyExists(ERegistryRoot::LocalMachine, "Software\\Vornhall");
    ksos::RegistryReadDword(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Developer", number);
    ksos::RegistryReadString(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Path", text);
    if (!ksos::RegistryWriteString(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Path", "a\"b\\c\nd")) {
        return 0;
    }
    if (!ksos::RegistryReadString(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Path", text) ||
        text != "a\"b\\c\nd") {
        __builtin_trap();
    }
    return 0;
}
