/*
 * Maps class ids to creator functions and uses that map to rebuild objects from a stream. The
 * registering, loading and resetting functions share the single SRegistry behind Registry(), and
 * access to it takes no lock. RegisterClassList or RegisterClass has to enter an id before
 * CreateFromStream can resolve it.
 */
#include "BaseLib/Persistence.h"

#include "BaseLib/PersistStream.h"
#include "BaseLib/PersistentClassTable.h"

#include <algorithm>
#include <exception>
#include <istream>
#include <map>
#include <ostream>

namespace
{
// Program-wide registry state.
struct SRegistry
{
    std::map<uint32_t, CPersistence::TCreator> m_Creators;
    // The id variables of the registered list, reset with the registry.
    std::array<uint32_t*, PERSISTENT_CLASS_NAMES.size()> m_apIdVariables{};
    // Starts at 1 because a requested id of 0 means "take the next one".
    uint32_t m_uNextId = 1;
    bool m_bRegistered = false;
};

SRegistry& Registry()
{
    static SRegistry registry;
    return registry;
}
}  // namespace

void CPersistence::RegisterClass(uint32_t* pIdVariable, TCreator creator, uint32_t requestedId)
{
    SRegistry& registry = Registry();
    uint32_t id = requestedId;
    // Only this branch moves the counter; an explicit id leaves it alone.
    if (id == 0)
        id = registry.m_uNextId++;
    if (pIdVariable)
        *pIdVariable = id;
    registry.m_Creators[id] = creator;
}

void CPersistence::WriteClassID(std::ostream& stream) const
{
    WriteUInt32(stream, GetClassID());
}

std::unique_ptr<CPersistence> CPersistence::CreateFromStream(std::istream& stream)
{
    const uint32_t id = ReadULong(stream);
    const SRegistry& registry = Registry();
    const auto found = registry.m_Creators.find(id);
    // RegisterClass accepts a null creator, so an entry alone is not enough.
    if (found == registry.m_Creators.end() || !found->second)
        throw BadClassID();
    try
    {
        return found->second(stream);
    }
    catch (const CKZInvalidMapException&)
    {
        // Keeps the type of a SerialError or BadClassID raised inside the creator, such as by a
        // nested load.
        throw;
    }
    catch (const std::exception&)
    {
        // A loading constructor that trips over a damaged value (a count
        // too large for its container, an index out of range) has read a
        // damaged stream.
        throw SerialError();
    }
}

std::unique_ptr<CPersistence> CPersistence::CreateUnbuilt(std::istream&)
{
    throw BadClassID();
}

bool CPersistence::RegisterClassList(std::span<const SClassEntry> classes)
{
    SRegistry& registry = Registry();
    if (registry.m_bRegistered)
        return true;
    if (classes.size() != PERSISTENT_CLASS_NAMES.size())
        return false;
    // The whole list is checked before the first change, so a rejected one leaves the registry as
    // it was.
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i].m_Name != PERSISTENT_CLASS_NAMES[i] || !classes[i].m_Creator)
            return false;
    registry.m_bRegistered = true;
    for (size_t i = 0; i < classes.size(); ++i)
    {
        registry.m_apIdVariables[i] = classes[i].m_pIdVariable;
        RegisterClass(classes[i].m_pIdVariable, classes[i].m_Creator, uint32_t(i + 1));
    }
    // The 75 explicit ids did not move the counter, so it is lifted to at least 76; otherwise the
    // next automatic id could replace a listed class.
    registry.m_uNextId = std::max(registry.m_uNextId, uint32_t(classes.size() + 1));
    return true;
}

void CPersistence::ResetRegistry()
{
    SRegistry& registry = Registry();
    // By reference, since the slot itself is cleared too. The variables must still exist at this
    // point.
    for (uint32_t*& idVariable : registry.m_apIdVariables)
    {
        if (idVariable)
            *idVariable = NO_CLASS_ID;
        idVariable = nullptr;
    }
    registry.m_Creators.clear();
    registry.m_uNextId = 1;
    registry.m_bRegistered = false;
}
