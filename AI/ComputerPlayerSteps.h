#pragma once
// The computer players' share of the game's life cycle as far as it is
// built: the resource map is read and built once the map is in place,
// advanced by one scan step a tick and stopped when the game is done. The
// players themselves are not built yet: their activation and level go to
// the named null, which reports them, and the statistics read its "no
// computer players"; game events reach the computer-player object once one
// runs. While a world exists the settler manager reads the computer
// players' building records through this object. The resource map is the
// world's service from the first map built until these steps go: its data
// stay readable after a game.

#include "AI/SettlerAIRecords.h"
#include "BaseLib/ServiceInstallations.h"
#include "logic/IComputerPlayerSteps.h"

class CAIResourceMap;
class IConfigManager;

class CComputerPlayerSteps final : public IComputerPlayerSteps
{
public:
    // config holds the tree-density bounds (the animals' configuration).
    CComputerPlayerSteps(CAIResourceMap& map, IConfigManager& config) : m_Map(map), m_Config(config) {}

    void Init() override;
    void ResetAfterMap() override;
    void Update() override;
    void ActivatePlayer(int player) override;
    void SetAIPlayerLevel(int player, int level) override;
    void Done() override;
    void OnEvent(int code, int player, int entityId, int value) override;
    bool GetAIFlag() const override;
    int GetAIPlayerLevel(int player) const override;
    void StoreContinuation(std::vector<uint8_t>& bytes) const override;
    void LoadContinuation(std::span<const uint8_t> bytes) override;
    bool AcceptsContinuation(std::span<const uint8_t> bytes, int mapWidth) const override;

private:
    CAIResourceMap& m_Map;
    IConfigManager& m_Config;
    CSettlerAIRecords m_Records;
    CServiceInstallations m_MapService;     // the resource map's, first
    CServiceInstallations m_WorldServices;  // from Init to Done
};
