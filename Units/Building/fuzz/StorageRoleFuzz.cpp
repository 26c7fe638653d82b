// Feeds arbitrary text to the storage role's load constructor, as a saved
// game's building chunk hands it the role's part: it must load or refuse
// the text with the invalid-map or stream exception, never read past it;
// what loaded must store again and load back to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/Persistence.h"
#include "Units/Building/StorageBuildingRole.h"

namespace
{
// The stored text without the class id that the building's loader reads.
std::string StoredWithoutClassId(const CStorageBuildingRole& role)
{
    CPersistOutStream out;
    role.Store(out);
    CPersistInStream in(out.str());
    ReadUInt32(in);
    std::string rest;
    std::getline(in, rest, '\0');
    return rest;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string stored;
    try
    {
        CPersistInStream in(std::string(reinterpret_cast<const char*>(data), size));
        const CStorageBuildingRole role(in);
        stored = StoredWithoutClassId(role);
    }
    catch (const CKZInvalidMapException&)
    {
        return 0;
    }
    catch (const CPersistence::SerialError&)
    {
        return 0;
    }
    CPersistInStream again(stored);
    const CStorageBuildingRole reloaded(again);
    if (StoredWithoutClassId(reloaded) != stored)
        std::abort();
    return 0;
}
