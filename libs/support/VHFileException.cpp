/*
 * Keeps the cause and a private copy of the file name, and builds the message text only when
 * GetErrorMessage is called.
 */
#include "libs/support/VHFileException.h"

#include <cstdio>
#include <cstring>

#include "libs/support/TextCopy.h"

CVHFileException::CVHFileException(int cause, const char* fileName) : m_iCause(cause), m_szFileName{} {
    // Accepts a null name, which becomes the empty text, and cuts a name after 271 characters.
    TallowkitLib::BoundedCopy(m_szFileName, sizeof m_szFileName, fileName);
}

CVHFileException::CVHFileException(const CVHFileException& other) : CVHException(other), m_iCause(other.m_iCause) {
    std::memcpy(m_szFileName, other.m_szFileName, sizeof m_szFileName);
}

CVHFileException& CVHFileException::operator=(const CVHFileException& other) {
    CVHException::operator=(other);
    m_iCause = other.m_iCause;
    // Self-assignment makes source and target the same array, which memmove permits.
    std::memmove(m_szFileName, other.m_szFileName, sizeof m_szFileName);
    return *this;
}

CVHFileException::~CVHFileException() = default;

bool CVHFileException::GetErrorMessage(char* buffer, unsigned size) {
    // Holds the longest format with a full 271-character name, so only the caller's size can
    // shorten the message.
    char message[1032];
    const char* format = m_iCause == CAUSE_FILE_NOT_FOUND ? "File \"%s\" not found!"
                         : m_iCause == CAUSE_READ_ERROR   ? "Error reading file \"%s\"!"
                                                          : "An file error occurred (\"%s\")!";
    std::snprintf(message, sizeof message, format, m_szFileName);
    TallowkitLib::BoundedCopy(buffer, size, message);
    return true;
}

int CVHFileException::Cause() const { return m_iCause; }

const char* CVHFileException::FileName() const { return m_szFileName; }
