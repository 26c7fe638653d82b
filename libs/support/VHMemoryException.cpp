/*
 * Supplies a fixed text without allocating, so it can be reported when memory has run out; a
 * buffer of 4 receives "Out".
 */
#include "libs/support/VHMemoryException.h"

#include "libs/support/TextCopy.h"

CVHMemoryException::CVHMemoryException() = default;
CVHMemoryException::CVHMemoryException(const CVHMemoryException&) = default;
CVHMemoryException& CVHMemoryException::operator=(const CVHMemoryException&) = default;
CVHMemoryException::~CVHMemoryException() = default;

bool CVHMemoryException::GetErrorMessage(char* buffer, unsigned size) {
    TallowkitLib::BoundedCopy(buffer, size, "Out of memory!");
    return true;
}
