#pragma once
// The settler manager's operations that the settler conversions of the
// future events use. The settler manager implements it; without it no
// settler is killed or created.

class ISettlerMgrService
{
public:
    virtual ~ISettlerMgrService() = default;

    virtual void KillSettler(int settlerId) = 0;
    // The new settler's id, 0 when none could be created.
    virtual int CreateSettler(int settlerType, int player, int x, int y, int creator) = 0;
    // The settler stands on territory that is not its player's.
    virtual void NotifyForeignTerritory(int settlerId) = 0;

    static ISettlerMgrService& Null();
};
