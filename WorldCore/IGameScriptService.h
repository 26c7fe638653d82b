#pragma once
// The script manager's events as the world objects raise them. The script
// manager implements it; without scripts no event has subscribers.

class IGameScriptService
{
public:
    virtual ~IGameScriptService() = default;

    // Number of script functions subscribed to the event.
    virtual int GetSubscriberCount(int eventId) = 0;
    virtual void RaiseEvent(int eventId, int a, int b, int c) = 0;
    // The event with one number: the functions are called with it alone.
    virtual void RaiseEvent(int eventId, int a) = 0;

    static IGameScriptService& Null();
};
