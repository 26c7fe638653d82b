/*
 * Provides the null objects for the settlers' building, economy, vehicle, pile and session
 * services and for the sprite index. Every method ignores its arguments and goes through
 * TraceNullOnce with its object's own flag, then returns a fixed answer where one is needed. Since
 * Null() returns the same object each time, a service warns at most once per run, however many
 * callers reach it.
 */
#include "MapObjects/Settler/SettlerServices.h"

#include "MapObjects/Settler/SettlerTrace.h"

namespace
{
// Writes one warning line the first time a null service is reached.
void TraceNullOnce(bool& traced, const char* service)
{
    if (traced)
        return;
    traced = true;
    SettlerTrace("no %s installed: nothing there", service);
}

class CNullSettlerBuildingService final : public ISettlerBuildingService
{
public:
    void OnWorkerLost(int, int) override { TraceNullOnce(m_bTraced, "building service"); }
    void AddInhabitant(int, int) override { TraceNullOnce(m_bTraced, "building service"); }
    void ActivateTrigger(int, int) override { TraceNullOnce(m_bTraced, "building service"); }
    int32_t GetFlagPosition(int) override
    {
        TraceNullOnce(m_bTraced, "building service");
        return 0;
    }

private:
    bool m_bTraced = false;
};

class CNullSettlerEcoService final : public ISettlerEcoService
{
public:
    void AddFreeSettler(int, int, int) override { TraceNullOnce(m_bTraced, "economy sector service"); }
    void RemoveFreeSettler(int, int) override { TraceNullOnce(m_bTraced, "economy sector service"); }
    void ChangeSettlerAmount(int, int, int) override { TraceNullOnce(m_bTraced, "economy sector service"); }

private:
    bool m_bTraced = false;
};

class CNullSettlerVehicleService final : public ISettlerVehicleService
{
public:
    int AddVehicle(int, int, int, int) override { return Nothing(); }
    int FindFerryShipNear(int, int) override { return Nothing(); }
    // Nothing is called only for its warning here. The result is 2, unlike the 0 or false of the
    // other vehicle queries, so it must not be folded into the shared return value.
    int BoardPassenger(int, int, int) override
    {
        Nothing();
        return 2;
    }
    bool IsFerryShip(int) override { return Nothing() != 0; }
    void RemovePassenger(int, int) override { Nothing(); }

private:
    // Gives the 0 that the vehicle queries return or compare; RemovePassenger drops it.
    int Nothing()
    {
        TraceNullOnce(m_bTraced, "vehicle service");
        return 0;
    }
    bool m_bTraced = false;
};

class CNullSettlerPileService final : public ISettlerPileService
{
public:
    void CompleteRequest(int, int) override { TraceNullOnce(m_bTraced, "pile service"); }
    void DropGoods(int, int, int, int) override { TraceNullOnce(m_bTraced, "pile service"); }

private:
    bool m_bTraced = false;
};

class CNullSettlerSessionService final : public ISettlerSessionService
{
public:
    void OnAIEvent(int, int, int, int) override { Nothing(); }
    void OnSettlerCountChanged(int, int, int) override { Nothing(); }
    void RemoveFromSelection(int) override { Nothing(); }
    void CreateSettlerAnimation(int, int, int, int, int, int) override { Nothing(); }
    void PlaySoundAtPosition(int, int, int) override { Nothing(); }
    void SetCombatActivity() override { Nothing(); }

private:
    // Keeps the service name in one place for all six session calls.
    void Nothing() { TraceNullOnce(m_bTraced, "settler session service"); }
    bool m_bTraced = false;
};

class CNullGfxSpriteIndex final : public IGfxSpriteIndex
{
public:
    // The answer is 0 for every pair of arguments, so different requests cannot be told apart by
    // it.
    int GetFirstSpriteIndex(int, int) override
    {
        TraceNullOnce(m_bTraced, "graphics sprite index");
        return 0;
    }

private:
    bool m_bTraced = false;
};
}  // namespace

ISettlerBuildingService& ISettlerBuildingService::Null()
{
    // A function-local static: it is created on first use, which makes the call possible even
    // while other globals are still being initialised. The same holds for the functions below.
    static CNullSettlerBuildingService s_Null;
    return s_Null;
}

ISettlerEcoService& ISettlerEcoService::Null()
{
    static CNullSettlerEcoService s_Null;
    return s_Null;
}

ISettlerVehicleService& ISettlerVehicleService::Null()
{
    static CNullSettlerVehicleService s_Null;
    return s_Null;
}

ISettlerPileService& ISettlerPileService::Null()
{
    static CNullSettlerPileService s_Null;
    return s_Null;
}

ISettlerSessionService& ISettlerSessionService::Null()
{
    static CNullSettlerSessionService s_Null;
    return s_Null;
}

IGfxSpriteIndex& IGfxSpriteIndex::Null()
{
    static CNullGfxSpriteIndex s_Null;
    return s_Null;
}
