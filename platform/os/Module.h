#pragma once
// The modules of the process (the program and its shared libraries), the
// executable's path, and safe reads of memory that may not be mapped.
// Everything here works without heap or locks, so a crash handler can use
// it.

#include <cstddef>
#include <cstdint>

namespace ksos {

constexpr size_t MODULE_PATH_SIZE = 512;

struct SModuleInfo {
    uintptr_t uBase;   // lowest mapped address of the module's file
    size_t uSize;      // from the base to the end of its last mapping
    char szPath[MODULE_PATH_SIZE];  // full host path
};

// Calls visit for each module (the program and its shared libraries)
// mapped into the process, in address order; files the program maps as
// data are not modules. Visit returns false to stop. False when the list
// cannot be read.
using ModuleVisitor = bool (*)(const SModuleInfo& module, void* context);
bool ForEachModule(ModuleVisitor visit, void* context);

// The module whose mappings contain the address.
bool FindModuleOfAddress(uintptr_t address, SModuleInfo& module);

// The file name part of a path (after the last slash or backslash).
const char* FileNamePart(const char* path);

// The executable's full path; false when it cannot be found. Safe in a
// signal handler.
bool ExecutablePath(char* buffer, size_t size);

// The last modification time of a file in seconds since 1970, the stamp
// the linker leaves on what it writes; 0 when the file cannot be read.
uint32_t FileModificationTime(const char* path);

// Copies bytes from memory that may be unmapped; false when any byte of
// the range cannot be read.
bool ReadMemory(const void* address, void* buffer, size_t count);

// How many bytes from the address onward are readable in one run of
// mappings (0 when the address itself is not).
size_t ReadableExtent(const void* address);

}  // namespace ksos
