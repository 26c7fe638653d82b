#pragma once
// The local player's warnings that settlers raise (a unit under attack, a
// saboteur at work, land taken by a pioneer): a text with the map position
// the interface can jump to. Installed by the running game; the null shows
// nothing.

class ISettlerWarnings
{
public:
    static constexpr int UNDER_ATTACK = 1787;
    static constexpr int SABOTAGE = 1785;

    virtual ~ISettlerWarnings() = default;
    virtual void ShowWarningMessageAt(int text, int player, int x, int y) = 0;
    static ISettlerWarnings& Null();
};
