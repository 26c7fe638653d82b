#pragma once
// The player's installation-wide settings: configuration variables of
// their sections (read from the configuration files and the command line)
// and the start-up steps that depend on several of them — the command
// line's overrides, the player's name, the computer players' names, the
// web and manual addresses, the graphics consistency rule and the count
// of usable screen modes — and the saving of section GAMESETTINGS.
//
// Names are kept as 16-bit characters and stored as UTF-8: a stored name
// is at most 255 bytes, cut only between characters.
//
// GameSettings.cfg is read from the installation and then from the
// user's configuration folder, and written only into the latter, so a
// write never touches the installation and a failed write keeps the old
// file whole.

#include <array>
#include <functional>
#include <string>

#include "BaseLib/StaticConfigVarInt.h"

class IConfigManager;

namespace GameSettings
{
extern CStaticConfigVarInt Fullscreen;
extern CStaticConfigVarInt Screenmode;
extern CStaticConfigVarInt LandscapeHardware;
extern CStaticConfigVarInt ObjectHardware;
extern CStaticConfigVarInt TextureQuality;
extern CStaticConfigVarInt Filtering;
extern CStaticConfigVarInt WindowWidth;
extern CStaticConfigVarInt WindowHeight;
extern CStaticConfigVarInt ForceBlit;
extern CStaticConfigVarInt PureSoftwareMode;
extern CStaticConfigVarInt ShowVideos;
extern CStaticConfigVarInt MsgLevelMask;
extern CStaticConfigVarInt MsgHistory;
extern CStaticConfigVarInt BorderScroll;
extern CStaticConfigVarInt ExtendedTooltip;
extern CStaticConfigVarInt ScrollStepValue;
extern CStaticConfigVarInt ChatMessageFilter;
extern CStaticConfigVarInt WebHelpMode;
extern CStaticConfigVarInt AILevel;
extern CStaticConfigVarInt PopupAllMsgs;
extern CStaticConfigVarInt Language;
extern CStaticConfigVarInt MusicVolume;
extern CStaticConfigVarInt MusicEnabled;
extern CStaticConfigVarInt SoundFXVolume;
extern CStaticConfigVarInt SoundFXEnabled;
extern CStaticConfigVarInt VoiceChatEnabled;
extern CStaticConfigVarInt VoiceChatVolume;
extern CStaticConfigVarInt VoiceChatMicro;
extern CStaticConfigVarInt MP3UserFolder;
extern CStaticConfigVarInt Tutorial;
// Binds every variable above into a manager besides the program's own
// (which they join when they are made), so that manager reads and writes them.
void BindTo(IConfigManager& config);
}  // namespace GameSettings

class CGameSettings
{
public:
    static constexpr int AI_NAME_COUNT = 9;
    // Stored names: at most this many bytes of UTF-8.
    static constexpr size_t MAX_NAME_BYTES = 255;

    // The start-up steps, after the configuration files and the command
    // line are loaded: the overrides, the player name (loginName standing
    // for "Player1" when it is not empty), the computer names, the
    // addresses, and the section saved.
    void ReadSettings(IConfigManager& config, const std::string& loginName);
    // The graphics options' rule: without hardware landscape no texture
    // quality, filtering nor hardware objects (each change saved); an old
    // system that cannot draw the landscape in hardware loses that first.
    void ValidateGraphicsOptions(bool noHardwareLandscape);
    // Screen modes 1, 2, 3 accepted without a gap from mode 1.
    void CountScreenModes(const std::function<bool(int mode)>& isResolutionPossible);
    int GetScreenModeCount() const { return m_iScreenModeCount; }

    void SetPlayerName(const std::u16string& name);
    std::u16string GetPlayerName() const { return m_strPlayerName; }
    const std::u16string& GetAIName(int index) const { return m_astrAINames[size_t(index)]; }
    void ReadAINames(IConfigManager& config);

    const std::string& GetHelpURLenglish() const { return m_strHelpURLenglish; }
    const std::string& GetNormURLenglish() const { return m_strNormURLenglish; }
    const std::string& GetHelpURLgerman() const { return m_strHelpURLgerman; }
    const std::string& GetNormURLgerman() const { return m_strNormURLgerman; }
    const std::string& GetManualURL() const { return m_strManualURL; }
    const std::string& GetTipsURL() const { return m_strTipsURL; }

    // The login name of the user running the program; empty when the
    // system gives none.
    static std::string LoginName();
    // UTF-8 to 16-bit characters (a byte that starts no character becomes
    // U+FFFD) and back (at most maxBytes, never cutting a character).
    static std::u16string FromUtf8(const std::string& text);
    static std::string ToUtf8(const std::u16string& text, size_t maxBytes);

private:
    IConfigManager* m_pConfig = nullptr;
    std::u16string m_strPlayerName;
    std::array<std::u16string, AI_NAME_COUNT> m_astrAINames;
    std::string m_strHelpURLenglish;
    std::string m_strNormURLenglish;
    std::string m_strHelpURLgerman;
    std::string m_strNormURLgerman;
    std::string m_strManualURL;
    std::string m_strTipsURL;
    int m_iScreenModeCount = 0;
};

// The user's configuration folder: KS_SETTINGS_FOLDER when set, else
// $XDG_CONFIG_HOME/keystead, else ~/.config/keystead.
std::string GetSettingsFolder();
// Writes section GAMESETTINGS into GameSettings.cfg of the settings folder:
// the new file replaces the old one only once written whole; a failure
// keeps the old file and leaves one trace line. Never throws.
bool SaveGameSettings(IConfigManager& config);
