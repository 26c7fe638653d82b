/*
 * Supplies the null game service for buildings, whose overrides do nothing except trace; they
 * share one flag, so the first call of any of them writes the line and later ones stay silent.
 */
#include "Units/Building/BuildingServices.h"

#include "BaseLib/TraceF.h"

namespace
{
void TraceOnce(bool& traced, const char* service)
{
    if (traced)
        return;
    traced = true;
    TraceF("%s: none installed, nothing there\n", service);
}

class CNullBuildingGameService : public IBuildingGameService
{
public:
    // The comma operator traces first, then answers a duration of one frame.
    int AddEffect(EBuildingEffect, int, int) override { return Say(), 1; }
    void ShowWarningMessageAt(int, int, int, int) override { Say(); }
    void OnAIEvent(int, int, int, int) override { Say(); }
    void PlaceDecoration(int, int, int) override { Say(); }
    void PlaySoundAtPosition(int, int, int) override { Say(); }
    void NotifyPlayerRecord(int, int, int) override { Say(); }

private:
    void Say() { TraceOnce(m_bTraced, "game services for buildings"); }
    bool m_bTraced = false;
};
}  // namespace

IBuildingGameService& IBuildingGameService::Null()
{
    static CNullBuildingGameService s_Null;
    return s_Null;
}
