#pragma once
// The game-channel client: the object through which a network game talks
// to the channel's procedure server. The library shipped with the game
// connects to nothing; it answers every request with success and every
// procedure call with the result 0.
//
// The library exports three plain C functions, by name only (the version
// script keeps everything else local). The static members below are the
// program's way of calling them. An object made by the library is freed
// only through Release, by the library's own allocator.

#include <cstdint>

#define PARLEYBRIDGE_API __attribute__((visibility("default")))

class IParleybridge;

extern "C"
{
// A new client, or null when memory is exhausted.
PARLEYBRIDGE_API IParleybridge* IParleybridge_CreateMootClient();
// The library's version: 1.
PARLEYBRIDGE_API int32_t GetParleybridgeDLLVersion();
// The version of the client's table of operations: 1.
PARLEYBRIDGE_API int32_t IParleybridge_InterfaceVersion();
}

class IParleybridge
{
public:
    // The operations in their table order; a caller built against another
    // order would call the wrong one, so the order is fixed.
    virtual void Release() = 0;
    virtual bool Connect(const char* server, int32_t port) = 0;
    virtual bool EnterSession(const char* sessionId) = 0;
    virtual bool CallProcedure(const char* call, int32_t* result) = 0;

    static IParleybridge* CreateMootClient() { return IParleybridge_CreateMootClient(); }
    static int32_t InterfaceVersion() { return IParleybridge_InterfaceVersion(); }

protected:
    // Never deleted through this type: Release frees the object.
    ~IParleybridge() = default;
};
