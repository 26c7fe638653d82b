/*
 * Passes settler warnings to the text message handler and drops them while no handler exists.
 */
#include "logic/SettlerWarningService.h"

#include "logic/GameTextMessages.h"
#include "logic/TextMsgHandler.h"

void CSettlerWarningService::ShowWarningMessageAt(int text, int player, int x, int y)
{
    if (CTextMsgHandler* messages = GetGameTextMessages().GetHandler())
        messages->ShowWarningMessageAt(text, player, x, y);
}

CSettlerWarningService& GetSettlerWarningService()
{
    static CSettlerWarningService s_Service;
    return s_Service;
}
