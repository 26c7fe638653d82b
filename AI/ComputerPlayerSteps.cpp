/*
 * Passes each life-cycle step on to the resource map, the service installations or the null steps.
 * Init installs the settler records, ResetAfterMap prepares the map that Update then scans, and
 * Done releases the map and clears the world services.
 */
#include "AI/ComputerPlayerSteps.h"

#include "AI/AIResourceMap.h"
#include "AI/IAIMain.h"
#include "BaseLib/TraceF.h"

// Nothing of the resource map exists before the map is built. A test that
// records the settler manager's reads keeps its recorder.
void CComputerPlayerSteps::Init()
{
    m_WorldServices.InstallUnlessPresent<ISettlerAIRecords>(m_Records);
}

void CComputerPlayerSteps::ResetAfterMap()
{
    // Done leaves this installation alone, so a second map finds it in place and must not install
    // it again.
    if (m_MapService.IsEmpty())
        m_MapService.Install<IAIResourceMap>(m_Map);
    // The thresholds are read first so that CInit runs with the current ones.
    m_Map.ReadTreeThresholds(m_Config);
    m_Map.CInit();
}

void CComputerPlayerSteps::Update() { m_Map.ScanStep(); }

void CComputerPlayerSteps::ActivatePlayer(int player) { IComputerPlayerSteps::Null().ActivatePlayer(player); }

void CComputerPlayerSteps::SetAIPlayerLevel(int player, int level)
{
    IComputerPlayerSteps::Null().SetAIPlayerLevel(player, level);
}

void CComputerPlayerSteps::Done()
{
    m_Map.Release();
    m_WorldServices.Clear();
}

void CComputerPlayerSteps::OnEvent(int code, int player, int entityId, int value)
{
    if (g_pAIMain)
        g_pAIMain->OnEvent(code, player, entityId, value);
    else
        IComputerPlayerSteps::Null().OnEvent(code, player, entityId, value);
}

bool CComputerPlayerSteps::GetAIFlag() const { return IComputerPlayerSteps::Null().GetAIFlag(); }

int CComputerPlayerSteps::GetAIPlayerLevel(int player) const
{
    return IComputerPlayerSteps::Null().GetAIPlayerLevel(player);
}

void CComputerPlayerSteps::StoreContinuation(std::vector<uint8_t>& bytes) const { m_Map.StoreState(bytes); }

bool CComputerPlayerSteps::AcceptsContinuation(std::span<const uint8_t> bytes, int mapWidth) const
{
    // A game saved without computer players stored no map.
    return bytes.empty() || CAIResourceMap::FitsState(bytes, mapWidth);
}

void CComputerPlayerSteps::LoadContinuation(std::span<const uint8_t> bytes)
{
    // Empty bytes leave the map as it is. A failed load is only traced; the caller gets no error.
    if (!bytes.empty() && !m_Map.LoadState(bytes))
        TraceF("computer players: the saved resource map does not fit this world; counted afresh");
}
