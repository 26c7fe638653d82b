#pragma once
// The root of the exception family every file of the system throws and
// catches; the text comes from GetErrorMessage.

#include "libs/support/TallowkitExport.h"

class TALLOWKIT_API CVHException {
public:
    CVHException();
    CVHException(const CVHException& other);
    CVHException& operator=(const CVHException& other);
    virtual ~CVHException();

    // Copies the message into buffer (at most size - 1 characters, always
    // terminated); the root has no message and returns false.
    virtual bool GetErrorMessage(char* buffer, unsigned size);
};
