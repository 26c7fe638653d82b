/*
 * Loads the warning classification and builds the message handler on it, both owned by one shared
 * object.
 */
#include "logic/GameTextMessages.h"

#include "libs/support/VHFileException.h"

void CGameTextMessages::Create()
{
    auto config = std::make_unique<CConfigManager>();
    if (!config->LoadFile(WARNING_TYPES_FILE))
        throw CVHFileException(CVHFileException::CAUSE_FILE_NOT_FOUND, WARNING_TYPES_FILE);
    m_pHandler = std::make_unique<CTextMsgHandler>(config.get());
    // Moving the pointer leaves the configuration at its address, so the one given to the handler
    // stays good.
    m_pConfig = std::move(config);
}

void CGameTextMessages::Destroy()
{
    // The handler was built on the configuration, so it goes first.
    m_pHandler.reset();
    m_pConfig.reset();
}

CGameTextMessages& GetGameTextMessages()
{
    static CGameTextMessages s_Messages;
    return s_Messages;
}
