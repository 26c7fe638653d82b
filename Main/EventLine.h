#pragma once
// One line of an events file: at a tick, an interface event of this
// machine's window, a command another machine delivers, a GUI event the
// game sent, or where the mouse or the view goes. The headless game feeds
// these lines to the running game; its recorder writes them back.

#include <cstdint>
#include <vector>

struct SEventLine
{
    enum EKind : uint8_t
    {
        EVENT,    // an interface event 401..485, as the window sends it
        COMMAND,  // a player command 5001..5050 of a player, as the network delivers it
        GUI,      // a GUI event the game sent: what it said, never fed to it
        MOUSE,    // the mouse goes over a map cell
        VIEW,     // the view's top left corner goes to a map cell
    };

    uint32_t m_uTick = 0;
    EKind m_eKind = EVENT;
    uint32_t m_uType = 0;
    uint8_t m_byPlayer = 0;  // a command's issuing player
    // The event's parameters; the mouse's and view's cell as x and y.
    int32_t m_iFirst = 0;
    int32_t m_iSecond = 0;
    // A dragged box (478) that adds to the selection.
    bool m_bAddToSelection = false;
    std::vector<uint16_t> m_Ids;  // a command's entity ids

    bool operator==(const SEventLine&) const = default;
};
