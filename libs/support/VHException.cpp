/*
 * Defines the root's members inside the library; its GetErrorMessage leaves the caller's buffer
 * untouched.
 */
#include "libs/support/VHException.h"

CVHException::CVHException() = default;
CVHException::CVHException(const CVHException&) = default;
CVHException& CVHException::operator=(const CVHException&) = default;
CVHException::~CVHException() = default;

bool CVHException::GetErrorMessage(char*, unsigned) { return false; }
