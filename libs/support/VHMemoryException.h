#pragma once
// Thrown when a memory request fails; its message is "Out of memory!".

#include "libs/support/VHException.h"

class TALLOWKIT_API CVHMemoryException : public CVHException {
public:
    CVHMemoryException();
    CVHMemoryException(const CVHMemoryException& other);
    CVHMemoryException& operator=(const CVHMemoryException& other);
    ~CVHMemoryException() override;

    bool GetErrorMessage(char* buffer, unsigned size) override;
};
