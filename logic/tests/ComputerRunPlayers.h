#pragma once
// Computer players that run the players of a mask (bit p for player p) and
// do nothing else: what the command road and the executor ask of them.

#include "logic/IComputerPlayerSteps.h"

#include <cstdint>

class CComputerRunPlayers final : public IComputerPlayerSteps
{
public:
    void Init() override {}
    void ResetAfterMap() override {}
    void Update() override {}
    void ActivatePlayer(int) override {}
    void SetAIPlayerLevel(int, int) override {}
    void Done() override {}
    void OnEvent(int, int, int, int) override {}
    bool GetAIFlag() const override { return false; }
    int GetAIPlayerLevel(int) const override { return 0; }
    bool IsPlayerActive(int player) const override
    {
        return player >= 1 && player <= 8 && (m_uMask >> player & 1) != 0;
    }

    uint32_t m_uMask = 0;
};
