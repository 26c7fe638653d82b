#include "AI/ComputerPlayerSteps.h"

#include "AI/AIResourceMap.h"

// Nothing of the resource map exists before the map is built.
void CComputerPlayerSteps::Init() {}

void CComputerPlayerSteps::ResetAfterMap()
{
    m_Map.ReadTreeThresholds(m_Config);
    m_Map.CInit();
}

void CComputerPlayerSteps::Update() { m_Map.ScanStep(); }

void CComputerPlayerSteps::ActivatePlayer(int player) { IComputerPlayerSteps::Null().ActivatePlayer(player); }

void CComputerPlayerSteps::SetAIPlayerLevel(int player, int level)
{
    IComputerPlayerSteps::Null().SetAIPlayerLevel(player, level);
}

void CComputerPlayerSteps::Done() { m_Map.Release(); }
