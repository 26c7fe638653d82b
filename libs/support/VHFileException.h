/*
 * Describes a file error by a cause number and a name stored in the object, so a copy needs no
 * heap.
 */
#pragma once
// A file error with its cause and the name of the file concerned.

#include "libs/support/VHException.h"

class TALLOWKIT_API CVHFileException : public CVHException {
public:
    static constexpr int CAUSE_GENERIC = 0;
    static constexpr int CAUSE_FILE_NOT_FOUND = 2;
    static constexpr int CAUSE_READ_ERROR = 3;
    static constexpr unsigned FILE_NAME_SIZE = 272;

    CVHFileException(int cause = 0, const char* fileName = nullptr);
    CVHFileException(const CVHFileException& other);
    CVHFileException& operator=(const CVHFileException& other);
    ~CVHFileException() override;

    bool GetErrorMessage(char* buffer, unsigned size) override;
    int Cause() const;
    // The pointer leads into this object and is valid only as long as the exception lives.
    const char* FileName() const;

private:
    int m_iCause;
    char m_szFileName[FILE_NAME_SIZE];
};
