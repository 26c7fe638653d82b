#pragma once
// The library's settings from the registry key Software\Vornhall under
// HKEY_LOCAL_MACHINE, and what it keeps of them.

#include <cstdint>

namespace TallowkitLib {

constexpr const char* SETTINGS_KEY = "Software\\Vornhall";

// The two "Developer" values that mark a development machine.
constexpr uint32_t DEVELOPER_MARK_STUDIO = 0x4B535444u;  // "KSTD"
constexpr uint32_t DEVELOPER_MARK_REMOTE = 0x4B535258u;  // "KSRX"

// "SupportFlags", read once it exists (0 until then).
uint32_t SupportFlags();
// What SupportFlags kept, without reading the registry (0 while unread);
// for the crash handler.
uint32_t SupportFlagsIfRead();
// Bit 1: log files are opened without write-through. No log is opened
// write-through any more (CTallowkitLogFile::Open), so the bit is kept only
// as the registry's meaning.
constexpr uint32_t SUPPORT_FLAG_NO_WRITE_THROUGH = 2;

// The development-machine answer taken once at library load.
bool IsDevelopmentMachineCached();
void CacheDevelopmentMachine();

// "DeveloperFlags" on a development machine (0 elsewhere), read once it
// exists.
uint32_t DeveloperFlags();

}  // namespace TallowkitLib
