// Library information: version, information texts, link time stamps and
// the development-machine settings.

#include <atomic>
#include <cstring>

#include "libs/support/DevelopmentMachine.h"
#include "libs/support/Tallowkit.h"
#include "platform/os/Module.h"
#include "platform/os/Registry.h"

namespace TallowkitLib {

const char* const g_pTallowkitInfoStrings[] = {"Support Version", "1.45", __DATE__, __TIME__, nullptr};

namespace {

// A value once read is kept with its top bit clear; the top bit set means
// "not read yet".
constexpr uint32_t NOT_READ = 0x80000000u;

std::atomic<uint32_t> g_uSupportFlags{NOT_READ};
std::atomic<uint32_t> g_uDeveloperFlags{NOT_READ};
std::atomic<bool> g_bDevelopmentMachine{false};

uint32_t ReadOnce(std::atomic<uint32_t>& kept, const char* name) {
    const uint32_t known = kept.load();
    if (!(known & NOT_READ)) {
        return known;
    }
    uint32_t value = 0;
    if (!ksos::RegistryReadDword(ksos::ERegistryRoot::LocalMachine, SETTINGS_KEY, name, value)) {
        return 0;
    }
    value &= ~NOT_READ;
    kept.store(value);
    return value;
}

constexpr uint32_t PE_HEADER_OFFSET_FIELD = 60;
constexpr uint32_t PE_TIME_STAMP_OFFSET = 8;

// The PE link stamp of an image of imageSize readable bytes; every offset
// taken from the image is checked against that size first.
uint32_t PeTimeStamp(const uint8_t* image, size_t imageSize) {
    if (imageSize < PE_HEADER_OFFSET_FIELD + 4) {
        return 0;
    }
    int32_t headerOffset = 0;
    if (!ksos::ReadMemory(image + PE_HEADER_OFFSET_FIELD, &headerOffset, 4) || headerOffset < 0) {
        return 0;
    }
    const uint64_t stampAt = static_cast<uint64_t>(headerOffset) + PE_TIME_STAMP_OFFSET;
    if (stampAt + 4 > imageSize) {
        return 0;
    }
    uint32_t stamp = 0;
    return ksos::ReadMemory(image + stampAt, &stamp, 4) ? stamp : 0;
}

// A module of this platform carries no link stamp; the time its file was
// written by the linker is the nearest equivalent.
uint32_t ElfTimeStamp(const void* base) {
    struct SSearch {
        uintptr_t uBase;
        uint32_t uStamp;
    } search{reinterpret_cast<uintptr_t>(base), 0};
    ksos::ForEachModule(
        [](const ksos::SModuleInfo& module, void* context) {
            auto* s = static_cast<SSearch*>(context);
            if (module.uBase != s->uBase) return true;
            s->uStamp = ksos::FileModificationTime(module.szPath);
            return false;
        },
        &search);
    return search.uStamp;
}

}  // namespace

uint32_t SupportFlags() { return ReadOnce(g_uSupportFlags, "SupportFlags"); }

uint32_t SupportFlagsIfRead() {
    const uint32_t known = g_uSupportFlags.load();
    return known & NOT_READ ? 0 : known;
}

bool IsDevelopmentMachineCached() { return g_bDevelopmentMachine.load(); }

void CacheDevelopmentMachine() { g_bDevelopmentMachine.store(TallowkitIsDevelopmentMachine()); }

uint32_t DeveloperFlags() {
    return IsDevelopmentMachineCached() ? ReadOnce(g_uDeveloperFlags, "DeveloperFlags") : 0;
}

}  // namespace TallowkitLib

extern "C" {

uint32_t TallowkitDllVersion() { return 325; }

const char* TallowkitDllVersionString() { return "1.45"; }

uint32_t TallowkitGetModuleTimeDateStamp(const void* moduleBase) {
    if (!moduleBase) {
        return 0;
    }
    const size_t imageSize = ksos::ReadableExtent(moduleBase);
    uint8_t magic[4] = {};
    if (imageSize < 2 || !ksos::ReadMemory(moduleBase, magic, 2)) {
        return 0;
    }
    if (magic[0] == 'M' && magic[1] == 'Z') {
        return TallowkitLib::PeTimeStamp(static_cast<const uint8_t*>(moduleBase), imageSize);
    }
    if (imageSize >= 4 && ksos::ReadMemory(moduleBase, magic, 4) && std::memcmp(magic, "\x7f" "ELF", 4) == 0) {
        return TallowkitLib::ElfTimeStamp(moduleBase);
    }
    return 0;
}

bool TallowkitIsDevelopmentMachine() {
    uint32_t mark = 0;
    if (!ksos::RegistryKeyExists(ksos::ERegistryRoot::LocalMachine, TallowkitLib::SETTINGS_KEY) ||
        !ksos::RegistryReadDword(ksos::ERegistryRoot::LocalMachine, TallowkitLib::SETTINGS_KEY, "Developer", mark)) {
        return false;
    }
    return mark == TallowkitLib::DEVELOPER_MARK_STUDIO || mark == TallowkitLib::DEVELOPER_MARK_REMOTE;
}

uint32_t TallowkitDevelopmentMachineId() {
    if (!TallowkitIsDevelopmentMachine()) {
        return 0;
    }
    uint32_t id = 0;
    return ksos::RegistryReadDword(ksos::ERegistryRoot::LocalMachine, TallowkitLib::SETTINGS_KEY, "DeveloperId", id)
               ? id
               : 0;
}

}  // extern "C"
