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

class CNullBuildingSettlerService : public IBuildingSettlerService
{
public:
    int CreateSettler(int, int, int, int) override { return Say(), 0; }
    int GetSettlerCategory(int) override { return Say(), 0; }
    bool FindFreeTileInSector(int, int&, int&) override { return Say(), false; }

private:
    void Say() { TraceOnce(m_bTraced, "settler manager for buildings"); }
    bool m_bTraced = false;
};

class CNullBuildingGameService : public IBuildingGameService
{
public:
    int AddEffect(EBuildingEffect, int, int) override { return Say(), 1; }
    void ShowWarningMessageAt(int, int, int, int) override { Say(); }
    void OnAIEvent(int, int, int, int) override { Say(); }
    void PlaceDecoration(int, int, int) override { Say(); }
    void PlaySoundAtPosition(int, int, int) override { Say(); }

private:
    void Say() { TraceOnce(m_bTraced, "game services for buildings"); }
    bool m_bTraced = false;
};
}  // namespace

IBuildingSettlerService& IBuildingSettlerService::Null()
{
    static CNullBuildingSettlerService s_Null;
    return s_Null;
}

IBuildingGameService& IBuildingGameService::Null()
{
    static CNullBuildingGameService s_Null;
    return s_Null;
}
