// Feeds arbitrary bytes to the walker loader as a stored text stream: it
// must either give a walker or throw CKZInvalidMapException. A walker that
// loads must store a text that loads back to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "Pathing/WalkingBase.h"

namespace
{
std::string Store(const CWalkingBase& walker)
{
    CPersistOutStream out;
    walker.Save(out);
    return out.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<CWalkingBase> walker;
    try
    {
        CPersistInStream in(std::string(reinterpret_cast<const char*>(data), size));
        walker = LoadWalking(in);
    }
    catch (const CKZInvalidMapException&)
    {
        return 0;
    }
    if (!walker)
        std::abort();
    const std::string stored = Store(*walker);
    CPersistInStream again(stored);
    const std::unique_ptr<CWalkingBase> reloaded = LoadWalking(again);
    if (!reloaded || Store(*reloaded) != stored)
        std::abort();
    return 0;
}
