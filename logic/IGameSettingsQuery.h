#pragma once
// What the game session reads of the player's settings kept by the shell:
// the language, the default names of computer players, and whether the
// player's own music folder replaces the game's playlists. The null
// answers the first language, no names and the game's music.

#include <string>

class IGameSettingsQuery
{
public:
    virtual ~IGameSettingsQuery() = default;

    virtual bool IsFirstLanguage() const = 0;
    virtual std::u16string GetDefaultComputerName(int slot) const = 0;
    virtual bool UsesOwnMusicFolder() const = 0;

    static IGameSettingsQuery& Null();
};
