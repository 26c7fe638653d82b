/*
 * Hands out stub clients through a C factory; each one accepts every request, keeps nothing of it
 * and lives until its holder calls Release.
 */
#include "libs/gamechannel/Parleybridge.h"

#include <new>

namespace
{
// The client as shipped: it holds nothing but its table of operations.
class CMootClient final : public IParleybridge
{
public:
    void Release() override { delete this; }
    bool Connect(const char*, int32_t) override { return true; }
    bool EnterSession(const char*) override { return true; }
    bool CallProcedure(const char*, int32_t* result) override
    {
        if (result) *result = 0;
        return true;
    }

private:
    // Private, so Release is the one way to destroy a client and a stack object does not compile.
    ~CMootClient() = default;
};
}  // namespace

extern "C"
{
IParleybridge* IParleybridge_CreateMootClient() { return new (std::nothrow) CMootClient; }
int32_t GetParleybridgeDLLVersion() { return 1; }
int32_t IParleybridge_InterfaceVersion() { return 1; }
}
