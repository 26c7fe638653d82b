#pragma once
// The settlers' warnings shown to the local player through the game's text
// messages, with the place the interface can jump to.

#include "Units/Settler/ISettlerWarnings.h"

class CSettlerWarningService final : public ISettlerWarnings
{
public:
    void ShowWarningMessageAt(int text, int player, int x, int y) override;
};

CSettlerWarningService& GetSettlerWarningService();
