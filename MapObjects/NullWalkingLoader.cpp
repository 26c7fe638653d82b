// The named null of the walker loader.

#include "MapObjects/IWalkingLoader.h"

#include "BaseLib/TraceF.h"
#include "MapObjects/Walking.h"

namespace
{
class CNullWalkingLoader final : public IWalkingLoader
{
public:
    // The stream is left unread. Null makes the stream constructor of IMovingEntity throw
    // CKZInvalidMapException, so an entity stored with a walker cannot be loaded.
    std::unique_ptr<CWalking> LoadWalking(std::istream&) override
    {
        if (!m_bTraced)
        {
            m_bTraced = true;
            TraceF("no path finding: stored walkers cannot be read\n");
        }
        return nullptr;
    }

private:
    bool m_bTraced = false;
};
}  // namespace

IWalkingLoader& IWalkingLoader::Null()
{
    static CNullWalkingLoader s_Null;
    return s_Null;
}
