// The game's one way to the dialogs: the interface events it sends.

#include "logic/Game.h"
#include "platform/Signalry/ISignalry.h"

void CGame::PublishGuiEvent(const CSgn_Event& event)
{
    if (s_pGuiEventObserver)
        s_pGuiEventObserver(event);
    if (g_pSignalry)
        g_pSignalry->SendAMessage(event);
}
