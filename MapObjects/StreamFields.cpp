/*
 * Takes one number from the stream and rejects any other version.
 */
#include "MapObjects/StreamFields.h"

#include "BaseLib/PersistStream.h"

void ReadExpectedVersion(std::istream& stream, uint32_t expected)
{
    if (ReadUInt32(stream) != expected)
        throw CKZInvalidMapException();
}
