#pragma once
// The one trace file of the process: a log file that stamps its opening
// and closing, and can take a crash report without locks or heap.

#include <cstddef>

#include "libs/support/TallowkitLogFile.h"

namespace TallowkitLib {

class ITallowkitTraceFile {
public:
    virtual ~ITallowkitTraceFile() = default;
};

class CTallowkitTraceFile : public ITallowkitTraceFile, public CTallowkitLogFile {
public:
    ~CTallowkitTraceFile() override = default;

    // A null or empty path is "Trace.txt".
    void SetFilePath(const char* path) override;
    void Open() override;
    void Close() override;
    // "[ mm/dd/yyyy hh:mm:ss ]" in local time.
    virtual void PrintTimeStamp();

    // For the crash handler: writes to the open file directly, with no
    // lock, no heap and no formatting; dropped when no file is open.
    void WriteSignalSafe(const char* bytes, size_t count);
    void PrintNewLineSignalSafe();
    void FlushSignalSafe();
    // The first write of a file in mode 2 creates it; a crash report may be
    // that write. Creates the file without heap and tells whether it did.
    bool OpenIfNecessarySignalSafe();

private:
    // The host path of a file that is created at its first write, worked
    // out while the heap can still be used.
    char m_szLazyHostPath[2 * PATH_SIZE] = {};
};

}  // namespace TallowkitLib
