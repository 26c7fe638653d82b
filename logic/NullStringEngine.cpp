// The named null of the language file: no texts.

#include "logic/IStringEngine.h"

#include "BaseLib/TraceF.h"

namespace
{
class CNullStringEngine final : public IStringEngine
{
public:
    const char* GetString(int) const override
    {
        if (!m_bTraced)
        {
            m_bTraced = true;
            TraceF("no language file: no texts\n");
        }
        return nullptr;
    }

private:
    mutable bool m_bTraced = false;
};
}  // namespace

IStringEngine& IStringEngine::Null()
{
    static CNullStringEngine s_Null;
    return s_Null;
}
