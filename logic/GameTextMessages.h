#pragma once
// The local player's text messages of a running game: the message handler
// and the warning classification it filters by. Created with a world that
// reads the game data, gone with it; this machine's alone, never saved.

#include <memory>

#include "BaseLib/ConfigManager.h"
#include "logic/TextMsgHandler.h"

class CGameTextMessages
{
public:
    static constexpr const char* WARNING_TYPES_FILE = "Config\\WarningTypes.cfg";

    // Reads the warning classification; a missing file throws CVHFileException.
    void Create();
    void Destroy();
    // Null while no world with game data exists.
    CTextMsgHandler* GetHandler() { return m_pHandler.get(); }

private:
    std::unique_ptr<CConfigManager> m_pConfig;
    std::unique_ptr<CTextMsgHandler> m_pHandler;
};

CGameTextMessages& GetGameTextMessages();
