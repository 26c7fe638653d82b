#include "BaseLib/Persistence.h"

#include "BaseLib/PersistStream.h"
#include "BaseLib/PersistentClassTable.h"

#include <exception>
#include <istream>
#include <map>
#include <ostream>

namespace
{
struct SDeclaration
{
    uint32_t* m_pIdVariable = nullptr;
    CPersistence::TCreator m_Creator = nullptr;
};

// Program-wide registry state. Function-local statics, because classes
// declare themselves from static initialisers in other files.
struct SRegistry
{
    std::map<uint32_t, CPersistence::TCreator> m_Creators;
    std::array<SDeclaration, PERSISTENT_CLASS_NAMES.size()> m_Declarations{};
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
    if (id == 0)
        id = registry.m_uNextId++;
    if (pIdVariable)
        *pIdVariable = id;
    registry.m_Creators[id] = creator;
}

void CPersistence::WriteClassID(std::ostream& stream) const
{
    stream << ' ' << GetClassID() << ' ';
}

std::unique_ptr<CPersistence> CPersistence::CreateFromStream(std::istream& stream)
{
    const uint32_t id = ReadULong(stream);
    const SRegistry& registry = Registry();
    const auto found = registry.m_Creators.find(id);
    if (found == registry.m_Creators.end() || !found->second)
        throw BadClassID();
    try
    {
        return found->second(stream);
    }
    catch (const CKZInvalidMapException&)
    {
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

bool CPersistence::DeclareClass(std::string_view className, uint32_t* pIdVariable, TCreator creator)
{
    const uint32_t id = GetPersistentClassID(className);
    if (id == 0)
        return false;
    SRegistry& registry = Registry();
    registry.m_Declarations[id - 1] = {pIdVariable, creator};
    if (registry.m_bRegistered)
        RegisterClass(pIdVariable, creator, id);
    return true;
}

void CPersistence::ResetRegistry()
{
    SRegistry& registry = Registry();
    for (SDeclaration& declaration : registry.m_Declarations)
        if (declaration.m_pIdVariable)
            *declaration.m_pIdVariable = NO_CLASS_ID;
    registry.m_Creators.clear();
    registry.m_uNextId = 1;
    registry.m_bRegistered = false;
}

void RegisterPersistentClasses()
{
    SRegistry& registry = Registry();
    if (registry.m_bRegistered)
        return;
    registry.m_bRegistered = true;
    for (const SDeclaration& declaration : registry.m_Declarations)
    {
        if (declaration.m_Creator)
            CPersistence::RegisterClass(declaration.m_pIdVariable, declaration.m_Creator, 0);
        else
            ++registry.m_uNextId;  // keeps the id of a class that is not built in
    }
}
