#pragma once
// Thrown by value for data that cannot be read: a read past the end of a
// chunk, a value out of range, a wrong guard tag, a damaged container or
// payload, a missing required chunk, or a version a reader does not know.
// Loaders of whole files catch it and report the file as damaged. It has
// no message text of its own.

#include "libs/support/VHException.h"

class CKZInvalidMapException : public CVHException
{
};
