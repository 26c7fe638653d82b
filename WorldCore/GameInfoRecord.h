#pragma once
// The running game's clock and description record: the logic tick, the
// send tick, the map size, the view and mouse position, and the state of
// the game random generator, which every machine of a network game must
// step in the same order. The running-game state owns it; the logic reaches
// it through g_pGameInfoRecord while a game runs.

#include <cstdint>
#include <string>

class CGameType;

class CGameInfoRecord
{
public:
    static constexpr uint32_t RANDOM_START = 290671;
    static constexpr int32_t VIEW_SCALE_START = 0x180000;

    CGameInfoRecord() = default;
    // Takes the map size from the game description.
    explicit CGameInfoRecord(const CGameType& description);

    bool IsCampaign() const { return m_iGameKind == 3; }
    bool IsTutorial() const { return m_iGameKind == 4; }
    bool IsSaveDisabled() const { return m_bySavingDisabled != 0; }

    uint32_t m_uTick = 0;
    uint32_t m_uSendTick = 0;
    int32_t m_iMapSize = 0;
    int32_t m_iMapSize2 = 0;
    int32_t m_iViewX = 0;
    int32_t m_iViewY = 0;
    int32_t m_iViewScale = VIEW_SCALE_START;  // 16.16 fixed point
    int32_t m_iMouseX = -1;
    int32_t m_iMouseY = -1;
    uint32_t m_uRandomState = RANDOM_START;
    uint8_t m_byResultFlag = 0;
    int32_t m_iResultValue = 0;
    int32_t m_iGameKind = 0;
    std::string m_GameKindName = "NONE";
    int32_t m_iGameMode = 0;
    std::string m_GameModeName = "NONE";
    uint8_t m_byNetworkGame = 0;
    uint8_t m_byFrameDrawn = 0;
    uint8_t m_bySavingDisabled = 0;
    // The periodic victory check is off: only a script's own rules decide.
    uint8_t m_byVictoryCheckOff = 0;
    uint8_t m_abyStatisticCategories[7] = {};
};

// The clock record of the running game; null when no game runs.
extern CGameInfoRecord* g_pGameInfoRecord;

// Steps the shared game random state (x * 1812433253 + 1, modulo 2 to the
// 32nd) and returns the new state; callers use its upper 16 bits. Needs a
// running game (g_pGameInfoRecord set).
uint32_t GameRandomNext();

// The next draw of 0..65535 (the new state's upper 16 bits).
inline uint32_t GameRandomDraw() { return GameRandomNext() >> 16; }

// A cell direction 0..5 from one draw: bits 16..23 of the new state modulo 6.
int RollDirection();
// The neighbour of (x, y) in direction d (0..5): x + 1 for 0 and 1, x - 1
// for 3 and 4; y + 1 for 1 and 2, y - 1 for 4 and 5.
constexpr int GetNeighbourX(int x, int d) { return d == 0 || d == 1 ? x + 1 : (d == 3 || d == 4 ? x - 1 : x); }
constexpr int GetNeighbourY(int y, int d) { return d == 1 || d == 2 ? y + 1 : (d == 4 || d == 5 ? y - 1 : y); }

// One step of the generator on any state word; the private generators of
// the animals use it on their own states.
constexpr uint32_t RandomStep(uint32_t state) { return state * 1812433253u + 1u; }
