#pragma once
// The game description: the game about to be played or being played. Which
// map, which game kind and mode, which player slots exist and who sits in
// them (human or computer, people, team, machine, name), and the map's
// texts and preview. One instance at a time, reached through g_pGameType;
// its owner (the shell, the lobby, the network session) creates and
// replaces it. OpenMap reads a map's header data through the map-file
// reader library.

#include <cstdint>
#include <string>
#include <vector>

class CGameChunkGeneral;

class CGameType
{
public:
    static constexpr int SLOTS = 9;
    static constexpr uint8_t NO_LOCAL_SLOT = 255;
    // A slot's team when the map gave it none: a team of its own.
    static constexpr int32_t NO_TEAM = 255;
    // The checksums our object data and building data carry; a map made
    // for other data says so in the trace.
    static constexpr int32_t OBJECT_DATA_CHECKSUM = 0x4B31;
    static constexpr int32_t BUILDING_DATA_CHECKSUM = 0x4B32;

    enum EGameKind : int32_t { KIND_NONE = 0, KIND_SINGLE = 1, KIND_MULTI = 2, KIND_CAMPAIGN = 3, KIND_TUTORIAL = 4 };
    enum EGameMode : int32_t { MODE_CONFLICT = 1, MODE_COOPERATION = 2, MODE_THIRD = 5 };

    struct SOpenMapRequest
    {
        std::string m_MapPath;
        uint8_t m_byLocalGame = 1;
        uint32_t m_uHostAddress = 0x0100007Fu;
        uint8_t m_byCheckFile = 0;  // verify the whole file and read the preview
        uint8_t m_byCheckData = 0;  // compare the map's data checksums with ours
        int32_t m_iSetup = 0;
        int32_t m_iComputerKind = -1;  // -1 or 0: kind 2, else kind 3
    };

    CGameType() { Reset(); }
    virtual ~CGameType() = default;

    void Reset();
    // False when the library cannot open the map (traced with its error).
    bool OpenMap(const SOpenMapRequest& request);
    // Whether the map at path holds the expected whole-file checksum.
    bool MapFileMatches(const std::string& path, uint32_t expected);

    int CountHumanSlots() const;
    std::string GetMapBaseName() const;
    void SetClanShortcut(int slot, const std::u16string& text) { m_aClanShortNames[slot] = text; }
    std::u16string GetPlayerDisplayName(int slot) const;

    std::u16string m_GameName;
    std::string m_MapPath;
    int32_t m_iMapSize = 0;  // the landscape value: the side of the square map
    int32_t m_iStartByScript = 0;
    int32_t m_iStartResources = 0;
    uint32_t m_uHostAddress = 0;
    int32_t m_iTeams = 0;
    int32_t m_aiPlayersPerTeam[SLOTS] = {};
    int32_t m_iPlayerCount = 0;
    // Per slot.
    int32_t m_aiSlotKind[SLOTS] = {};  // 0 none, 1 human, 2 and 3 computer
    int32_t m_aiSlotTeam[SLOTS] = {};  // from 0, or NO_TEAM
    uint32_t m_auSlotAddress[SLOTS] = {};
    int32_t m_aiStartX[SLOTS] = {};
    int32_t m_aiStartY[SLOTS] = {};
    int32_t m_aiMapPlayer[SLOTS] = {};
    int32_t m_aiPeople[SLOTS] = {};
    uint8_t m_abySlotNotInUse[SLOTS] = {};
    uint32_t m_uMapChecksum = 0;
    int32_t m_iTimeDelay = 0;
    int32_t m_iGameKind = KIND_SINGLE;
    int32_t m_iStartingTick = 0;
    uint8_t m_byLocalGame = 0;
    uint8_t m_byResultFlag = 0;
    int32_t m_iResultValue = -1;
    std::string m_SetupName;
    int32_t m_iMapPlayers = 0;
    int32_t m_iMapFileSize = 0;
    uint8_t m_bySeveralHumans = 0;
    uint8_t m_bySingleHuman = 0;
    int32_t m_iGameMode = 0;
    uint8_t m_byMapFlag4 = 0;
    uint8_t m_byMapFlag5 = 0;
    uint8_t m_byThirdModeAllowed = 0;
    uint8_t m_byConflictAllowed = 0;
    uint8_t m_byCooperationAllowed = 0;
    uint8_t m_byPreviewAllowed = 0;
    uint8_t m_byMapFlag0 = 0;
    uint8_t m_byMapFlag1 = 0;
    uint8_t m_byNotMapFlag2 = 0;
    int32_t m_iSetups = 0;
    std::string m_Description;
    std::string m_MapTitle;
    std::string m_SecondText;
    std::string m_Subtitle;
    uint8_t m_byEditorMap = 0;
    uint8_t m_byCampaignMap = 0;
    uint8_t m_abyOpenSlot[SLOTS] = {};
    uint8_t m_abyRandomPeople[SLOTS] = {};
    std::vector<uint16_t> m_Preview;  // width by height
    int32_t m_iPreviewWidth = 0;
    int32_t m_iPreviewHeight = 0;
    std::u16string m_aPlayerNames[SLOTS];
    std::u16string m_aClanShortNames[SLOTS];
    uint8_t m_byMapRead = 0;
    uint8_t m_byLocalSlot = NO_LOCAL_SLOT;
    uint8_t m_byClanGame = 0;
    // A game continued from a saved game rather than started on the map.
    uint8_t m_byLoadSavedGame = 0;
    std::string m_SavedGameName;
    uint8_t m_bySavingDisabled = 0;
    uint8_t m_abyStatisticCategories[7] = {};

    // Describes the game of a saved game from its general information; the
    // load step then reads the saved game of that name.
    void SetFromSavedGameInfo(const std::string& savedGameName, const CGameChunkGeneral& record);

private:
    // Member defaults only; Reset adds what needs the network layer.
    struct NoReset
    {
    };
    explicit CGameType(NoReset) {}

    void ReadTexts();
    void ReadSlots(const SOpenMapRequest& request, int32_t computerKind);
    void DecideModes(int32_t mapFlags);
};

// The current game description; null when no game is being set up.
extern CGameType* g_pGameType;

// The file name of a path without its folders and extension.
std::string GetFileBaseName(const std::string& path);

// 255 without a description or with more than eight map players; else the
// first slot whose machine is this one, 0 when none is.
uint8_t FindLocalPlayerSlot();
