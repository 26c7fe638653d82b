#include "libs/support/TallowkitLogFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "libs/support/DevelopmentMachine.h"
#include "libs/support/TextCopy.h"
#include "platform/os/File.h"
#include "platform/os/Thread.h"

CTallowkitLogFile::CTallowkitLogFile() : m_iFileMode(0), m_iOpenState(0), m_iAtLineStart(0), m_iFile(-1), m_szPath{} {}

// The open file is not shared: a copy of an open log is a closed one.
CTallowkitLogFile::CTallowkitLogFile(const CTallowkitLogFile& other)
    : m_iFileMode(other.m_iFileMode),
      m_iOpenState(other.m_iOpenState == 1 ? -1 : other.m_iOpenState),
      m_iAtLineStart(other.m_iAtLineStart),
      m_iFile(-1) {
    std::memcpy(m_szPath, other.m_szPath, sizeof m_szPath);
}

CTallowkitLogFile& CTallowkitLogFile::operator=(const CTallowkitLogFile& other) {
    if (this != &other) {
        Close();
        m_iFileMode = other.m_iFileMode;
        m_iOpenState = other.m_iOpenState == 1 ? -1 : other.m_iOpenState;
        m_iAtLineStart = other.m_iAtLineStart;
        std::memcpy(m_szPath, other.m_szPath, sizeof m_szPath);
    }
    return *this;
}

CTallowkitLogFile::~CTallowkitLogFile() {
    ksos::CKeepLastError keep;
    ksos::CloseDescriptor(m_iFile);
    m_iFile = -1;
}

void CTallowkitLogFile::SetFileMode(int mode) {
    if (m_iOpenState != 0) {
        return;
    }
    m_iFileMode = mode >= 0 && mode <= 2 ? mode : 0;
}

void CTallowkitLogFile::SetFilePath(const char* path) {
    if (m_iOpenState != 0) {
        return;
    }
    std::memset(m_szPath, 0, sizeof m_szPath);
    TallowkitLib::BoundedCopy(m_szPath, sizeof m_szPath, path);
}

void CTallowkitLogFile::SetFileModePathAndCreateOrDeleteIfDesired(int mode, const char* path) {
    SetFileMode(mode);
    SetFilePath(path);
    if (m_iFileMode == 1) {
        Open();
    } else if (m_iFileMode == 2) {
        Delete();
    }
}

void CTallowkitLogFile::Open() {
    ksos::CKeepLastError keep;
    if (m_iFileMode == 0 || m_iOpenState != 0 || m_iFile >= 0 || m_szPath[0] == '\0') {
        return;
    }
    // Every line is written straight to the system, unbuffered, so a crash
    // of the program loses none, and the crash handler flushes to the
    // disk. Waiting for the disk on every line as well would cost a disk
    // round trip per line: no log is opened write-through. "SupportFlags"
    // is still read at the first open, as the registry's readers expect;
    // its write-through bit changes nothing any more.
    (void)TallowkitLib::SupportFlags();
    const unsigned flags = ksos::FILE_WRITE | ksos::FILE_CREATE | ksos::FILE_TRUNCATE;
    m_iFile = ksos::OpenDescriptor(m_szPath, flags);
    m_iOpenState = m_iFile >= 0 ? 1 : -1;
}

bool CTallowkitLogFile::OpenIfNecessary() {
    if (m_iFileMode == 2 && m_iOpenState == 0) {
        Open();
    }
    return IsOpen();
}

bool CTallowkitLogFile::IsOpen() const { return m_iFile >= 0; }

void CTallowkitLogFile::Write(const void* bytes, uint32_t count) {
    ksos::CKeepLastError keep;
    if (count == 0 || !bytes || !OpenIfNecessary()) {
        return;
    }
    m_iAtLineStart = 0;
    ksos::WriteDescriptor(m_iFile, bytes, count);
}

void CTallowkitLogFile::Print(const char* text) {
    if (text) {
        Write(text, static_cast<uint32_t>(std::strlen(text)));
    }
}

void CTallowkitLogFile::PrintF(const char* format, ...) {
    if (!format) {
        return;
    }
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    Print(buffer);
}

void CTallowkitLogFile::PrintNewLine() {
    if (!m_iAtLineStart) {
        Write("\r\n", 2);
    }
    m_iAtLineStart = 1;
}

void CTallowkitLogFile::Flush() {
    ksos::CKeepLastError keep;
    if (IsOpen()) {
        ksos::FlushDescriptor(m_iFile);
    }
}

void CTallowkitLogFile::Delete() {
    ksos::CKeepLastError keep;
    ksos::DeleteFile(m_szPath);
}

void CTallowkitLogFile::Close() {
    ksos::CKeepLastError keep;
    m_iOpenState = -1;
    ksos::CloseDescriptor(m_iFile);
    m_iFile = -1;
}

bool CTallowkitLogFile::GetFilePath(char* buffer, uint32_t size) const {
    if (m_iFileMode == 0 || m_szPath[0] == '\0') {
        TallowkitLib::BoundedCopy(buffer, size, "");
        return false;
    }
    TallowkitLib::BoundedCopy(buffer, size, m_szPath);
    return true;
}
