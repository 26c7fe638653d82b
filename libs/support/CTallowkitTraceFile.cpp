/*
 * Frames a log file with time-stamped opening and closing lines, and adds a second way of writing
 * for the crash handler that goes straight to the descriptor.
 */
#include "libs/support/CTallowkitTraceFile.h"

#include <unistd.h>

#include "platform/os/File.h"
#include "platform/os/Thread.h"
#include "platform/os/Time.h"

namespace TallowkitLib {

void CTallowkitTraceFile::SetFilePath(const char* path) {
    CTallowkitLogFile::SetFilePath(path && *path ? path : "Trace.txt");
}

void CTallowkitTraceFile::Open() {
    if (IsOpen()) {
        return;
    }
    CTallowkitLogFile::Open();
    // Asked again because the base class may have failed to open the file.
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
    // Cleared even when the bytes end in a line break, so a PrintNewLineSignalSafe() after such a
    // line adds an empty one. Two of those calls in a row write only one break.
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

}  // namespace TallowkitLib
