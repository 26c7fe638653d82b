// The named null of the decoration creator: no decoration manager in this
// build or test, so the map's objects are not created.

#include "MapObjects/IDecoObjectCreator.h"

#include "BaseLib/TraceF.h"

namespace
{
class CNullDecoObjectCreator final : public IDecoObjectCreator
{
public:
    int CreateObject(int, int, int, int, bool) override
    {
        if (!m_bTraced)
        {
            m_bTraced = true;
            TraceF("no decoration manager: map objects are not created\n");
        }
        return 0;
    }

private:
    bool m_bTraced = false;
};
}  // namespace

IDecoObjectCreator& IDecoObjectCreator::Null()
{
    static CNullDecoObjectCreator s_Null;
    return s_Null;
}
