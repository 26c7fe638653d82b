// The named null of the language file: no texts.

#include "logic/IStringEngine.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullStringEngine final : public IStringEngine
{
public:
    const char* GetString(int) const override
    {
        m_Trace();
        return nullptr;
    }

private:
    CTraceOnce m_Trace{"no language file: no texts"};
};
}  // namespace

IStringEngine& IStringEngine::Null()
{
    static CNullStringEngine s_Null;
    return s_Null;
}
