// Numbered trace files: Log\Trace001.txt onward, at most ten kept, the
// numbering starting again at 1 once it reached 900.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "libs/support/Tallowkit.h"
#include "libs/support/TraceState.h"
#include "platform/os/File.h"

namespace {

constexpr unsigned NUMBER_LIMIT = 1000;
constexpr unsigned WRAP_NUMBER = 900;
constexpr unsigned KEPT_FILES = 10;

struct SFoundNumbers {
    bool abUsed[NUMBER_LIMIT] = {};
    unsigned uCount = 0;
    unsigned uSmallest = NUMBER_LIMIT;
    unsigned uLargest = 0;
};

// The number of a name "<base>NNN.txt", 0 when it is not one.
unsigned NumberOf(const std::string& name, size_t baseLength) {
    if (name.size() != baseLength + 7) {
        return 0;
    }
    unsigned number = 0;
    for (size_t i = baseLength; i < baseLength + 3; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return 0;
        }
        number = number * 10 + static_cast<unsigned>(name[i] - '0');
    }
    return number;
}

SFoundNumbers FindNumbers(const std::string& folder, const char* baseName) {
    SFoundNumbers found;
    const std::string pattern = folder + baseName + "???.txt";
    const size_t baseLength = std::strlen(baseName);
    for (const std::string& name : ksos::FindFiles(pattern.c_str())) {
        const unsigned number = NumberOf(name, baseLength);
        if (number < 1 || number >= NUMBER_LIMIT || found.abUsed[number]) {
            continue;
        }
        found.abUsed[number] = true;
        ++found.uCount;
        found.uSmallest = number < found.uSmallest ? number : found.uSmallest;
        found.uLargest = number > found.uLargest ? number : found.uLargest;
    }
    return found;
}

std::string NumberedName(const std::string& folder, const char* baseName, unsigned number) {
    char name[32];
    std::snprintf(name, sizeof name, "%03u.txt", number);
    return folder + baseName + name;
}

unsigned FilesToDelete(const SFoundNumbers& found) {
    if (found.uLargest >= WRAP_NUMBER) {
        return found.uCount;
    }
    return found.uCount < KEPT_FILES ? 0 : found.uCount - (KEPT_FILES - 1);
}

unsigned DeleteOldest(SFoundNumbers& found, const std::string& folder, const char* baseName, unsigned wanted) {
    unsigned deleted = 0;
    for (unsigned number = found.uSmallest; number <= found.uLargest && deleted < wanted; ++number) {
        if (ksos::DeleteFile(NumberedName(folder, baseName, number).c_str())) {
            found.abUsed[number] = false;
            ++deleted;
        }
    }
    return deleted;
}

unsigned ChooseNewNumber(const SFoundNumbers& found, unsigned deleted) {
    int highest = static_cast<int>(found.uLargest);
    if (deleted > 0) {
        highest = -1;
        for (unsigned number = found.uSmallest; number <= found.uLargest; ++number) {
            if (found.abUsed[number]) {
                highest = static_cast<int>(number);
            }
        }
    }
    const int next = highest + 1;
    if (next >= 1 && next <= static_cast<int>(WRAP_NUMBER)) {
        return static_cast<unsigned>(next);
    }
    for (unsigned number = 1; number < NUMBER_LIMIT - 1; ++number) {
        if (!found.abUsed[number]) {
            return number;
        }
    }
    return NUMBER_LIMIT - 1;
}

// Claims the chosen number by creating its file exclusively, so that
// programs started at the same moment in one folder never share a trace:
// a name that appeared since the folder was listed counts as used and the
// next number is chosen by the same rule. When the file cannot be created
// at all the chosen name is kept and opening the trace fails as before.
std::string ClaimNewName(SFoundNumbers& found, const std::string& folder, const char* baseName, unsigned deleted) {
    std::string path;
    for (unsigned attempt = 0; attempt < NUMBER_LIMIT; ++attempt) {
        const unsigned number = ChooseNewNumber(found, deleted);
        path = NumberedName(folder, baseName, number);
        const int fd = ksos::OpenDescriptor(path.c_str(), ksos::FILE_WRITE | ksos::FILE_EXCLUSIVE);
        if (fd >= 0) {
            ksos::CloseDescriptor(fd);
            break;
        }
        if (errno != EEXIST || found.abUsed[number]) {
            break;
        }
        found.abUsed[number] = true;
        ++found.uCount;
        found.uSmallest = number < found.uSmallest ? number : found.uSmallest;
        found.uLargest = number > found.uLargest ? number : found.uLargest;
    }
    return path;
}

}  // namespace

extern "C" void TallowkitSmartOpenTraceFile(const char* /*unused*/, const char* baseName) {
    TallowkitSetErrorHandlingMode(TALLOWKIT_MODE_KEEP);
    TallowkitLib::CTallowkitTraceFile* file = TallowkitLib::TraceFile();
    if (!file || file->IsOpen()) {
        return;
    }
    const char* base = baseName && *baseName ? baseName : "Trace";
    std::string folder = "Log\\";
    if (!ksos::DirectoryExists(folder.c_str())) {
        ksos::CreateDirectory(folder.c_str());
        if (!ksos::DirectoryExists(folder.c_str())) {
            folder.clear();
        }
    }
    SFoundNumbers found = FindNumbers(folder, base);
    const unsigned deleted = DeleteOldest(found, folder, base, FilesToDelete(found));
    const std::string path = ClaimNewName(found, folder, base, deleted);
    file->SetFileModePathAndCreateOrDeleteIfDesired(TALLOWKIT_FILE_CREATE, path.c_str());
}
