/*
 * Holds the game's settings, fills them from the config and writes one section of them back to the
 * user's settings folder. BindTo registers the static variables with a config manager.
 * ReadSettings lays command-line values over them and works out the player name, the AI names and
 * the web addresses. It also keeps a pointer to the config manager, so that later changes to the
 * name or the graphics options are saved at once; the manager must outlive those calls. Names are
 * UTF-8 in the config and UTF-16 in the game.
 */
#include "Main/GameSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/ConfigStringVar.h"
#include "libs/support/Tallowkit.h"
#include "platform/os/ReplaceOnCommit.h"

namespace GameSettings
{
// Each variable carries its section, key and default. BindTo repeats section and key in its own
// table, so the two lists have to be changed together.
CStaticConfigVarInt Fullscreen("GAMESETTINGS", "Fullscreen", 1);
CStaticConfigVarInt Screenmode("GAMESETTINGS", "Screenmode", 1);
CStaticConfigVarInt LandscapeHardware("GAMESETTINGS", "LandscapeHardware", 1);
CStaticConfigVarInt ObjectHardware("GAMESETTINGS", "ObjectHardware", 0);
CStaticConfigVarInt TextureQuality("GAMESETTINGS", "TextureQuality", 0);
CStaticConfigVarInt Filtering("GAMESETTINGS", "Filtering", 0);
CStaticConfigVarInt WindowWidth("GAMESETTINGS", "WindowWidth", 1024);
CStaticConfigVarInt WindowHeight("GAMESETTINGS", "WindowHeight", 768);
CStaticConfigVarInt ForceBlit("ADVGAMESETTINGS", "ForceBlit", 0);
CStaticConfigVarInt PureSoftwareMode("ADVGAMESETTINGS", "PureSoftwareMode", 0);
CStaticConfigVarInt ShowVideos("ADVGAMESETTINGS", "ShowVideos", 1);
CStaticConfigVarInt MsgLevelMask("GAMESETTINGS", "MsgLevelMask", -1);
CStaticConfigVarInt MsgHistory("GAMESETTINGS", "MsgHistory", 100);
CStaticConfigVarInt BorderScroll("GAMESETTINGS", "BorderScroll", 0);
CStaticConfigVarInt ExtendedTooltip("GAMESETTINGS", "ExtendedTooltip", 1);
CStaticConfigVarInt ScrollStepValue("GAMESETTINGS", "ScrollStepValue", 10);
CStaticConfigVarInt ChatMessageFilter("GAMESETTINGS", "ChatMessageFilter", -1);
CStaticConfigVarInt WebHelpMode("GAMESETTINGS", "WebHelpMode", 1);
CStaticConfigVarInt AILevel("GAMESETTINGS", "AILevel", 0);
CStaticConfigVarInt PopupAllMsgs("GAMESETTINGS", "PopupAllMsgs", 0);
CStaticConfigVarInt Language("MISCDATA1", "Language", 0);
CStaticConfigVarInt MusicVolume("GAMESETTINGS", "MusicVolume", 100);
CStaticConfigVarInt MusicEnabled("GAMESETTINGS", "MusicEnabled", 1);
CStaticConfigVarInt SoundFXVolume("GAMESETTINGS", "SoundFXVolume", 100);
CStaticConfigVarInt SoundFXEnabled("GAMESETTINGS", "SoundFXEnabled", 1);
CStaticConfigVarInt VoiceChatEnabled("GAMESETTINGS", "VoiceChatEnabled", 1);
CStaticConfigVarInt VoiceChatVolume("GAMESETTINGS", "VoiceChatVolume", 100);
CStaticConfigVarInt VoiceChatMicro("GAMESETTINGS", "VoiceChatMicro", 100);
CStaticConfigVarInt MP3UserFolder("GAMESETTINGS", "MP3UserFolder", 0);
CStaticConfigVarInt Tutorial("GAMESETTINGS", "Tutorial", 0);

void BindTo(IConfigManager& config)
{
    struct SVar
    {
        const char* m_pSection;
        const char* m_pKey;
        CStaticConfigVarInt& m_Var;
    };
    const SVar vars[] = {
        {"GAMESETTINGS", "Fullscreen", Fullscreen},
        {"GAMESETTINGS", "Screenmode", Screenmode},
        {"GAMESETTINGS", "LandscapeHardware", LandscapeHardware},
        {"GAMESETTINGS", "ObjectHardware", ObjectHardware},
        {"GAMESETTINGS", "TextureQuality", TextureQuality},
        {"GAMESETTINGS", "Filtering", Filtering},
        {"GAMESETTINGS", "WindowWidth", WindowWidth},
        {"GAMESETTINGS", "WindowHeight", WindowHeight},
        {"ADVGAMESETTINGS", "ForceBlit", ForceBlit},
        {"ADVGAMESETTINGS", "PureSoftwareMode", PureSoftwareMode},
        {"ADVGAMESETTINGS", "ShowVideos", ShowVideos},
        {"GAMESETTINGS", "MsgLevelMask", MsgLevelMask},
        {"GAMESETTINGS", "MsgHistory", MsgHistory},
        {"GAMESETTINGS", "BorderScroll", BorderScroll},
        {"GAMESETTINGS", "ExtendedTooltip", ExtendedTooltip},
        {"GAMESETTINGS", "ScrollStepValue", ScrollStepValue},
        {"GAMESETTINGS", "ChatMessageFilter", ChatMessageFilter},
        {"GAMESETTINGS", "WebHelpMode", WebHelpMode},
        {"GAMESETTINGS", "AILevel", AILevel},
        {"GAMESETTINGS", "PopupAllMsgs", PopupAllMsgs},
        {"MISCDATA1", "Language", Language},
        {"GAMESETTINGS", "MusicVolume", MusicVolume},
        {"GAMESETTINGS", "MusicEnabled", MusicEnabled},
        {"GAMESETTINGS", "SoundFXVolume", SoundFXVolume},
        {"GAMESETTINGS", "SoundFXEnabled", SoundFXEnabled},
        {"GAMESETTINGS", "VoiceChatEnabled", VoiceChatEnabled},
        {"GAMESETTINGS", "VoiceChatVolume", VoiceChatVolume},
        {"GAMESETTINGS", "VoiceChatMicro", VoiceChatMicro},
        {"GAMESETTINGS", "MP3UserFolder", MP3UserFolder},
        {"GAMESETTINGS", "Tutorial", Tutorial},
    };
    // The manager is handed the addresses of the statics themselves, so a value it sets is what
    // the game reads through GameSettings.
    for (const SVar& v : vars)
        config.RegisterVar(v.m_pSection, v.m_pKey, &v.m_Var);
}
}  // namespace GameSettings

namespace
{
constexpr const char* SECTION = "GAMESETTINGS";
constexpr const char* DEFAULT_PLAYER_NAME = "Player1";
constexpr const char* FILE_NAME = "GameSettings.cfg";

// Pairs a key of the COMMANDLINE section with the variable whose value it replaces.
struct SOverride
{
    const char* m_pKey;
    CStaticConfigVarInt& m_Var;
};

struct SAddress
{
    const char* m_pSection;
    const char* m_pKey;
    // A pointer to member lets one loop in ReadSettings fill a different string for each row.
    std::string CGameSettings::*m_pMember;
    const char* m_pMissing;
};

std::string Text(IConfigManager& config, const char* section, const char* key, const std::string& fallback)
{
    std::string value;
    return config.GetString(value, section, key, fallback);
}
}  // namespace

// Decodes UTF-8 without ever failing: a byte that starts no valid sequence becomes U+FFFD, and
// decoding goes on with the byte after it.
std::u16string CGameSettings::FromUtf8(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();)
    {
        const uint8_t lead = uint8_t(text[i]);
        // The lead byte's top bits give the length: 0xC3 shifted right by 5 is 6, so two bytes.
        // Length 0 marks a byte that cannot start a character, such as a stray continuation byte.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // A sequence cut off by the end of the text is bad, which also keeps the loop below from
        // reading past the end.
        bool good = length > 0 && i + size_t(length) <= text.size();
        for (int k = 1; good && k < length; ++k)
        {
            const uint8_t next = uint8_t(text[i + size_t(k)]);
            good = (next >> 6) == 2;
            // Each continuation byte adds six bits: 0xC3 0xA9 starts as 3 and becomes 3 << 6 |
            // 0x29, which is 0xE9.
            code = code << 6 | (next & 0x3F);
        }
        static constexpr uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length and refuses characters written longer than needed: 0xC0
        // 0x80 decodes to 0, below the 0x80 that two bytes must reach. Surrogate codes and values
        // above 0x10FFFF are refused too.
        good = good && code >= SMALLEST[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!good)
        {
            out.push_back(u'\uFFFD');
            // Only one byte is skipped, so a good character right behind the bad byte survives:
            // 0xC3 followed by "A" gives U+FFFD and "A".
            ++i;
            continue;
        }
        if (code >= 0x10000)
        {
            // Codes beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
            // splits into 0xD83D and 0xDE00.
            out.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        else
            out.push_back(char16_t(code));
        i += size_t(length);
    }
    return out;
}

// Encodes as UTF-8 in at most maxBytes bytes. A surrogate without its partner is written as
// U+FFFD, so the result is always valid UTF-8.
std::string CGameSettings::ToUtf8(const std::u16string& text, size_t maxBytes)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint32_t code = text[i];
        // The ++i inside the sum consumes the second half of the pair, so the loop does not meet
        // it again as a lone half.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD;  // half a pair
        std::string bytes;
        if (code < 0x80)
            bytes = char(code);
        else if (code < 0x800)
            bytes = {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
        else if (code < 0x10000)
            bytes = {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
        else
            bytes = {char(0xF0 | code >> 18), char(0x80 | (code >> 12 & 0x3F)), char(0x80 | (code >> 6 & 0x3F)),
                     char(0x80 | (code & 0x3F))};
        // The text ends before the first character that does not fit whole: with a limit of 4,
        // "abcé" needs 5 bytes and becomes "abc".
        if (out.size() + bytes.size() > maxBytes)
            break;
        out += bytes;
    }
    return out;
}

// Looks up the effective user's account name; empty when there is no entry, which ReadSettings
// takes as no login name. The name is copied out because getpwuid may reuse its storage.
std::string CGameSettings::LoginName()
{
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return entry->pw_name;
    return {};
}

void CGameSettings::ReadSettings(IConfigManager& config, const std::string& loginName)
{
    // This has to be set before SetPlayerName below, which neither stores nor saves a name without
    // it.
    m_pConfig = &config;
    using namespace GameSettings;
    const SOverride overrides[] = {
        {"gfxfullscreen", Fullscreen}, {"gfxwidth", WindowWidth},       {"gfxheight", WindowHeight},
        {"gfxmode", Screenmode},       {"borderscroll", BorderScroll}, {"scrollstepvalue", ScrollStepValue},
    };
    for (const SOverride& o : overrides)
    {
        // The variable's present value is the fallback, so a key absent from the command line
        // changes nothing.
        const int value = config.GetInt("COMMANDLINE", o.m_pKey, o.m_Var.GetInt());
        // Fullscreen is told apart by its address and reduced to 0 or 1: a value of 5 becomes 1,
        // while a width of 1280 stays as given.
        o.m_Var.SetInt(&o.m_Var == &Fullscreen && value != 0 ? 1 : value);
    }

    std::string name = Text(config, SECTION, "PlayerName", DEFAULT_PLAYER_NAME);
    // The login name stands in only for the default, so a player who has chosen another name keeps
    // it. The command line is asked last and wins over both; its name is then stored like any
    // other.
    if (name == DEFAULT_PLAYER_NAME && !loginName.empty())
        name = loginName;
    name = Text(config, "COMMANDLINE", "playername", name);
    SetPlayerName(FromUtf8(name));

    ReadAINames(config);

    const SAddress addresses[] = {
        {"WEB", "HelpURLenglish", &CGameSettings::m_strHelpURLenglish,
         "GameSettings: No 'HelpURLenglish' given! Check 'Web.cfg'!"},
        {"WEB", "NormURLenglish", &CGameSettings::m_strNormURLenglish,
         "GameSettings: No 'm_strNormURLenglish' given! Check 'Web.cfg'!"},
        {"WEB", "HelpURLgerman", &CGameSettings::m_strHelpURLgerman,
         "GameSettings: No 'm_strHelpURLgerman' given! Check 'Web.cfg'!"},
        {"WEB", "NormURLgerman", &CGameSettings::m_strNormURLgerman,
         "GameSettings: No 'm_strNormURLgerman' given! Check 'Web.cfg'!"},
        {"MISCDATA1", "ManualURL", &CGameSettings::m_strManualURL,
         "GameSettings: No 'm_strManualURL' given! Check 'Web.cfg'!"},
        {"MISCDATA1", "TipsURL", &CGameSettings::m_strTipsURL, "GameSettings: No 'TipsURL' given! Check 'Web.cfg'!"},
    };
    for (const SAddress& a : addresses)
    {
        // A missing address leaves the member empty and is only traced; reading goes on.
        this->*a.m_pMember = Text(config, a.m_pSection, a.m_pKey, "");
        if ((this->*a.m_pMember).empty())
            TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "%s", a.m_pMissing);
    }
    SaveGameSettings(config);
}

// Keys count from 1 and the array from 0, so "Player1" fills element 0. The "(AI) " prefix is
// added here and is not expected in the config.
void CGameSettings::ReadAINames(IConfigManager& config)
{
    for (int n = 1; n <= AI_NAME_COUNT; ++n)
    {
        const std::string key = "Player" + std::to_string(n);
        m_astrAINames[size_t(n - 1)] = u"(AI) " + FromUtf8(Text(config, "AINAMES", key.c_str(), "AI Player"));
    }
}

// Before ReadSettings has run there is no config, and the name is only kept in memory. Afterwards
// it is also stored and saved. The member keeps the full name, while the stored copy is cut to
// MAX_NAME_BYTES.
void CGameSettings::SetPlayerName(const std::u16string& name)
{
    m_strPlayerName = name;
    if (!m_pConfig)
        return;
    const std::string stored = ToUtf8(name, MAX_NAME_BYTES);
    // The variable is created the first time a name is stored and found is nothing; after that its
    // value is replaced, so it is not registered twice.
    if (CConfigVar* var = m_pConfig->FindVar(SECTION, "PlayerName"))
        var->SetString(stored);
    else
        // The section owns and deletes the variables it did not get from a
        // static.
        m_pConfig->RegisterVar(SECTION, "PlayerName", std::make_unique<CConfigStringVar>(stored).release());
    SaveGameSettings(*m_pConfig);
}

// Brings the graphics options into agreement: texture quality, filtering and hardware objects give
// way when the landscape is not drawn by hardware.
void CGameSettings::ValidateGraphicsOptions(bool noHardwareLandscape)
{
    using namespace GameSettings;
    // Each change is saved on its own, so options that already agree cause no write to disk.
    auto change = [this](CStaticConfigVarInt& var, int value) {
        var.SetInt(value);
        if (m_pConfig)
            SaveGameSettings(*m_pConfig);
    };
    if (noHardwareLandscape && LandscapeHardware.GetInt() == 1)
        change(LandscapeHardware, 0);
    // This test comes after the one above, so a landscape just switched to 0 also resets the
    // options below.
    if (LandscapeHardware.GetInt() == 1)
        return;
    if (TextureQuality.GetInt() != 0)
        change(TextureQuality, 0);
    if (Filtering.GetInt() == 1)
        change(Filtering, 0);
    if (ObjectHardware.GetInt() == 1)
        change(ObjectHardware, 0);
}

// Asks for modes 1 to 3 in turn and stops at the first refusal, so the count has no gaps: with 1
// and 3 possible but not 2 it is 1. An empty function gives 0.
void CGameSettings::CountScreenModes(const std::function<bool(int mode)>& isResolutionPossible)
{
    int n = 1;
    while (n <= 3 && isResolutionPossible && isResolutionPossible(n))
        ++n;
    m_iScreenModeCount = n - 1;
}

// The first variable that is set and not empty decides: XDG_CONFIG_HOME "/cfg" gives
// "/cfg/keystead". Without any of them the folder is relative to the working directory.
std::string GetSettingsFolder()
{
    if (const char* folder = std::getenv("KS_SETTINGS_FOLDER"); folder && *folder)
        return folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/keystead";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/keystead";
    return "Config";
}

// Writes to a temporary file first and replaces the settings only on Commit, so a failed write
// does not cost the player the old ones.
bool SaveGameSettings(IConfigManager& config)
{
    const std::filesystem::path folder = GetSettingsFolder();
    std::error_code problem;
    std::filesystem::create_directories(folder, problem);
    ksos::CReplaceOnCommit file((folder / FILE_NAME).string());
    try
    {
        // Just this section is written; the variables under ADVGAMESETTINGS and MISCDATA1 are not
        // part of it.
        config.SaveSection(SECTION, file.TemporaryPath().c_str());
    }
    catch (...)
    {
        // Every exception ends here as a trace line and false. The callers in CGameSettings ignore
        // the result, so a failed save does not stop them.
        file.Discard();
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GameSettings: %s not written; the old file stays",
                             file.Target().c_str());
        return false;
    }
    if (!file.Commit())
    {
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GameSettings: %s not replaced; the old file stays",
                             file.Target().c_str());
        return false;
    }
    return true;
}
