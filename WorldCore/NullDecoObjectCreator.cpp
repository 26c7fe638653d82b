// The named null of the decoration creator: no decoration manager in this
// build or test, so the map's objects are not created.

#include "WorldCore/IDecoObjectCreator.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullDecoObjectCreator final : public IDecoObjectCreator
{
public:
    int CreateObject(int, int, int, int, bool) override
    {
        m_Trace();
        return 0;
    }

private:
    CTraceOnce m_Trace{"no decoration manager: map objects are not created"};
};
}  // namespace

IDecoObjectCreator& IDecoObjectCreator::Null()
{
    static CNullDecoObjectCreator s_Null;
    return s_Null;
}
