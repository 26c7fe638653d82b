#pragma once
// What the game session reads of the player's settings kept by the shell:
// the language, the default names of computer players, and whether the
// player's own music folder replaces the game's playlists. The null
// answers the first language, no names, the game's music and no warning
// classes.

#include <cstdint>
#include <string>

class IGameSettingsQuery
{
public:
    virtual ~IGameSettingsQuery() = default;

    virtual bool IsFirstLanguage() const = 0;
    virtual std::u16string GetDefaultComputerName(int slot) const = 0;
    virtual bool UsesOwnMusicFolder() const = 0;
    // The warning classes the player wants to see (the bits of the
    // warning classification) and the message window's option.
    virtual uint32_t GetMessageSettings() const = 0;
    virtual bool IsMessagesOptionOn() const = 0;

    static IGameSettingsQuery& Null();
};
