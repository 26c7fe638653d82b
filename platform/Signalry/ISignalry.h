#pragma once
// The event library: the program's message bus. Messages (CSgn_Event) are
// delivered at once, synchronously, to the registered handles.
//
// Delivery order: the handle registered last sees a message first, then
// the others in reverse order of registration. A handle that answers true
// has used the message: delivery stops there and SendAMessage returns true.
// When no handle uses it SendAMessage returns false. While the blocking
// flag is set no message reaches a handle and SendAMessage returns false.
// A handle registered twice is kept once; unregistering an unknown handle
// returns false.

#include <cstdint>

class CSgn_Event
{
public:
    CSgn_Event() = default;
    CSgn_Event(uint32_t type, int32_t param1, int32_t param2, uint8_t flag = 0);
    CSgn_Event(const CSgn_Event&) = default;
    CSgn_Event& operator=(const CSgn_Event&) = default;
    virtual ~CSgn_Event() = default;

    uint32_t m_uType = 0;
    int32_t m_iParam1 = 0;
    int32_t m_iParam2 = 0;
    // Value of the library's time source when the event was made, 0 without one.
    uint32_t m_uTimeStamp = 0;
    uint8_t m_byFlag = 0;
};

// A receiver of messages.
class ISgn_Handle
{
public:
    // True when the handle used the message.
    virtual bool HandleEvent(const CSgn_Event& event) = 0;
    virtual ~ISgn_Handle() = default;
};

class ISignalry
{
public:
    virtual bool RegisterHandle(ISgn_Handle* handle) = 0;
    virtual bool UnRegisterHandle(ISgn_Handle* handle) = 0;
    virtual bool SendAMessage(const CSgn_Event& event) = 0;
    // Lets the system's messages through; false ends the program.
    virtual bool DispatchSystemMessages() = 0;
    virtual ~ISignalry() = default;

    // Set while a state switch, a graphics rebuild or the shut-down runs.
    uint8_t m_byBlocking = 0;
    // The 32-bit time source new events read their time stamp from; the
    // running game points it at its send tick, null otherwise.
    const uint32_t* m_pTimeSource = nullptr;
};

// The program's event library; null when there is none (nothing is sent then).
extern ISignalry* g_pSignalry;
