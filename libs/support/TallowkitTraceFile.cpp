/*
 * Puts dated lines around an ordinary log file's life and gives the crash handler a second way to
 * write to it. Both ways share one descriptor, open state and line flag, so a report can follow
 * normal output in the same file. SetFilePath has to run before any crash, since only it fills the
 * host path that OpenIfNecessarySignalSafe opens.
 */
#include "libs/support/TallowkitTraceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include "libs/support/TextCopy.h"
#include "platform/os/File.h"
#include "platform/os/Thread.h"
#include "platform/os/Time.h"

namespace TallowkitLib {

void CTallowkitTraceFile::SetFilePath(const char* path) {
    CTallowkitLogFile::SetFilePath(path && *path ? path : "Trace.txt");
    // The base ignores a new path once the state has left 0, so the host path must then stay
    // unchanged too.
    if (m_iOpenState == 0) {
        TallowkitLib::BoundedCopy(m_szLazyHostPath, sizeof m_szLazyHostPath, ksos::ResolvePath(m_szPath).c_str());
    }
}

void CTallowkitTraceFile::Open() {
    if (IsOpen()) {
        return;
    }
    CTallowkitLogFile::Open();
    // Also reached from the base's OpenIfNecessary on a lazy first write; the prints below find
    // the file open, so they do not recurse.
    if (IsOpen()) {
        PrintNewLine();
        PrintTimeStamp();
        Print(" Trace file opened.\r\n");
        PrintNewLine();
        Flush();
    }
}

void CTallowkitTraceFile::Close() {
    if (IsOpen()) {
        PrintNewLine();
        PrintTimeStamp();
        Print(" Closing trace file...\r\n");
        Flush();
    }
    CTallowkitLogFile::Close();
}

void CTallowkitTraceFile::PrintTimeStamp() {
    ksos::CKeepLastError keep;
    const ksos::SLocalTime now = ksos::LocalTime();
    PrintF("[ %02i/%02i/%04i %02i:%02i:%02i ]", now.iMonth, now.iDay, now.iYear, now.iHour, now.iMinute, now.iSecond);
}

void CTallowkitTraceFile::WriteSignalSafe(const char* bytes, size_t count) {
    if (m_iFile < 0 || count == 0) {
        return;
    }
    m_iAtLineStart = 0;
    ksos::WriteDescriptor(m_iFile, bytes, count);
}

void CTallowkitTraceFile::PrintNewLineSignalSafe() {
    if (!m_iAtLineStart) {
        WriteSignalSafe("\r\n", 2);
    }
    m_iAtLineStart = 1;
}

void CTallowkitTraceFile::FlushSignalSafe() { ksos::FlushDescriptor(m_iFile); }

bool CTallowkitTraceFile::OpenIfNecessarySignalSafe() {
    if (m_iFileMode != 2 || m_iOpenState != 0 || m_iFile >= 0 || m_szLazyHostPath[0] == '\0') {
        return false;
    }
    ksos::CKeepLastError keep;
    // Not write-through, as CTallowkitLogFile::Open: the crash report that
    // follows is flushed to the disk once it is written.
    m_iFile = ::open(m_szLazyHostPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    m_iOpenState = m_iFile >= 0 ? 1 : -1;
    return m_iFile >= 0;
}

}  // namespace TallowkitLib
