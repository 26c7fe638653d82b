// One economy sector's planner, as the game sees it, and the library's
// exported entry points. The game creates one object per economy sector of
// a computer player of a normal people, updates it on each pass of its
// sector and releases it before it frees the manager.
#pragma once

#include <cstdint>

#include "libs/economyplanner/include/Tradewit/IAIEcoManager.h"

#if defined(TRADEWIT_BUILD)
#define TRADEWIT_API __attribute__((visibility("default")))
#else
#define TRADEWIT_API
#endif

// The version Tradewit_InterfaceVersion answers.
inline constexpr int32_t TRADEWIT_INTERFACE_VERSION = 2;

class IAIEcoSectorAI {
public:
    // Frees the object inside the library that made it.
    virtual void Release() = 0;
    // One pass over the sector's events and tasks; the flag is informative.
    virtual uint8_t Update() = 0;
    // Queues a job to build the type near (x, y); answers 1.
    virtual int32_t OrderBuilding(int32_t nType, int32_t nX, int32_t nY, int32_t nUnused) = 0;
    virtual int32_t ReservedQuery() = 0;
    virtual void ReservedNotify(int32_t nValue) = 0;

protected:
    ~IAIEcoSectorAI() = default;
};

// Receives the bytes of a stored planner, all at once.
class ITradewitSink {
public:
    virtual void Write(const uint8_t* pBytes, int32_t nSize) = 0;

protected:
    ~ITradewitSink() = default;
};

// The version of the stored planner that Tradewit_Store writes.
inline constexpr int32_t TRADEWIT_STORE_VERSION = 1;

extern "C" {
TRADEWIT_API int32_t Tradewit_InterfaceVersion();
// Null when the manager is null, speaks another version or memory runs out.
TRADEWIT_API IAIEcoSectorAI* Tradewit_CreateEcoSectorAI(IAIEcoManager* pManager);
// Writes the planner's state to the sink; false, and nothing written, for
// a null object or sink or state that has no stored form.
TRADEWIT_API bool Tradewit_Store(IAIEcoSectorAI* pObject, ITradewitSink* pSink);
// A planner rebuilt over the manager from stored bytes; null for a null or
// foreign manager and for bytes that are short, damaged, too long, of
// another version or of another player or people than the manager's.
TRADEWIT_API IAIEcoSectorAI* Tradewit_Load(IAIEcoManager* pManager, const uint8_t* pBytes, int32_t nSize);
}
