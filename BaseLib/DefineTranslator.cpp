/*
 * Turns symbolic names into numbers through a map filled from the fixed entry table, building the
 * single translator when it is first asked for.
 */
#include "BaseLib/DefineTranslator.h"

#include "BaseLib/Destructor.h"

namespace
{
TSingletonOwner<CDefineTranslator> s_owner;
constexpr int32_t TRANSLATOR_DESTRUCTION_ORDER = 1;
} // namespace

CDefineTranslator* CDefineTranslator::GetInstance()
{
    if (!s_owner.pInstance)
    {
        s_owner.Adopt(new CDefineTranslator());
        new TDestructor<CDefineTranslator>(TRANSLATOR_DESTRUCTION_ORDER, s_owner);
    }
    return s_owner.pInstance;
}

CDefineTranslator::CDefineTranslator()
{
    // With emplace the first entry of a repeated name wins.
    for (const SDefinePair& entry : ENTRIES)
        m_mapNames.emplace(entry.pszName, entry.iValue);
}

int CDefineTranslator::Translate(const std::string& sName) const
{
    if (sName.empty())
        return 0;
    const auto it = m_mapNames.find(sName);
    // A 0 may also be an entry's real value.
    return it == m_mapNames.end() ? 0 : it->second;
}
