#pragma once
// The computer players: one player AI per computer-run player, the main
// scheduler with the player-evaluation agent, the command road all their
// commands leave by, and the resource map over the world's layers, which
// is read and built once the map is in place and advances one scan step a
// tick whether or not a computer player runs. While a world exists the
// settler manager reads the computer players' building records through
// this object. The resource map is the world's service from the first map
// built until this object goes: its data stay readable after a game.
//
// Each tick, in this order: the AI clock takes the game's tick, one scan
// step of the resource map, and while any computer player is active, the
// commands that waited go out, the main scheduler runs and every player AI
// updates in player order. Game events are routed to the player AIs' queues
// and worked through at their next update; the resource map hears the
// resource and ground changes at once.

#include "AI/AIConfig.h"
#include "AI/AIPlayerAI.h"
#include "AI/AIScheduler.h"
#include "AI/SettlerAIRecords.h"
#include "BaseLib/IKZChunkObject.h"
#include "BaseLib/ServiceInstallations.h"
#include "logic/ComputerPlayerCommands.h"
#include "logic/IComputerPlayerSteps.h"

#include <memory>

class CAIResourceMap;
class IKZChunk;
class IConfigManager;

// The game events the computer players hear (the type of OnEvent).
namespace AIEvent
{
constexpr int RESOURCE_CHANGE = 2;       // a: x | y << 16, b: old, c: new resource byte
constexpr int SETTLER_ENTERED = 18;      // into a building or onto a vehicle; value: home building
constexpr int SETTLER_CREATED = 20;      // value: the creator's id
constexpr int SETTLER_FREED = 21;        // value: home building, or 0
constexpr int SETTLER_TYPE_CHANGED = 22; // value: old type | new type << 16
constexpr int GROUND_CHANGE = 29;        // a: x, b: y, c: dark land or not
constexpr int EVERY_PLAYER = 9;          // as a: for every player AI
}  // namespace AIEvent

// The player-evaluation agent, every 15 ticks. Its statistics are not built
// yet: it is registered and keeps its record, and its run does nothing.
class CAIAgentEvaluation final : public CAIAgent
{
public:
    CAIAgentEvaluation() : CAIAgent("player evaluation") {}
    uint32_t Update(uint32_t, uint32_t) override { return 0; }
};

class CAIMain final : public IComputerPlayerSteps
{
public:
    static constexpr int MAX_PLAYER = 8;
    static constexpr uint32_t BUDGET = 511;
    static constexpr uint32_t AGENT_COST = 256;
    static constexpr uint32_t AGENT_PRIORITY = 8;
    static constexpr uint32_t EVALUATION_INTERVAL = 15;
    static constexpr uint32_t BEGIN_TAG = 0xA5901000;
    static constexpr uint32_t PLAYERS_TAG = 0xA5901030;
    static constexpr uint32_t END_TAG = 0xA5901001;

    // config holds the tree-density bounds (the animals' configuration).
    CAIMain(CAIResourceMap& map, IConfigManager& config);
    ~CAIMain() override;

    void Init() override;
    void ResetAfterMap() override;
    void Update() override;
    // A player 1..8 without an AI gets one, unless the world is not square
    // (the computer players read both coordinates against one side).
    void ActivatePlayer(int player) override;
    void DeactivatePlayer(int player);
    void DeactivateAllPlayers();
    bool IsPlayerActive(int player) const override;
    // Players 1..8, levels 1..3; anything else changes nothing.
    void SetAIPlayerLevel(int player, int level) override;
    // The level of an active player, else 0.
    int GetAIPlayerLevel(int player) const override;
    void Done() override;
    void OnEvent(int type, int a, int b, int c) override;
    bool GetAIFlag() const override { return false; }
    bool IsInitialised() const { return m_bInitialised; }
    void StoreContinuation(std::vector<uint8_t>& bytes) const override;
    // The computer players' chunk: tag, the regions, the per-player
    // records, tag, N (the alliance table's highest player), each player
    // AI's number and data in ascending order, N + 1, tag. A load starts
    // afresh (no player AI, the records reset); a chunk it cannot read
    // throws CKZInvalidMapException and leaves no computer player.
    void Save(IKZChunk& chunk) const;
    void Load(IKZChunk& chunk);
    IKZChunkObject* GetSavedChunk() override { return &m_SavedChunk; }
    void LoadContinuation(std::span<const uint8_t> bytes) override;
    bool AcceptsContinuation(std::span<const uint8_t> bytes, int mapWidth) const override;
    void StoreCommandState(std::vector<uint8_t>& bytes) const override { m_Commands.Store(bytes); }
    void LoadCommandState(std::span<const uint8_t> bytes) override;

    uint32_t GetActiveMask() const { return m_uActiveMask; }
    uint32_t GetClock() const { return m_uClock; }
    const CAIPlayerAI* GetPlayerAI(int player) const;
    CAIConfig& GetSettings() { return m_Settings; }
    const CAIConfig& GetSettings() const { return m_Settings; }
    CAIScheduler& GetScheduler() { return m_Scheduler; }
    CComputerPlayerCommands& GetCommands() { return m_Commands; }
    // What the main scheduler charged in the last update (0 when it did
    // not run).
    uint32_t GetLastCharge() const { return m_uLastCharge; }

private:
    void CreatePlayerAI(int player);
    void StartAfresh();
    // The computer players read both coordinates against one side.
    static bool IsSquareWorld();
    static int HighestPlayer();
    void DeliverTo(int player, const SAIEvent& event);
    void DeliverToAll(const SAIEvent& event);

    // The chunk as the saved game stores and loads it.
    class CSavedChunk final : public IKZChunkObject
    {
    public:
        explicit CSavedChunk(CAIMain& owner) : m_Owner(owner) {}
        void Load(IKZChunk& chunk) override { m_Owner.Load(chunk); }
        void Save(IKZChunk& chunk) override { m_Owner.Save(chunk); }

    private:
        CAIMain& m_Owner;
    };

    CSavedChunk m_SavedChunk{*this};
    CAIResourceMap& m_Map;
    IConfigManager& m_Config;
    CSettlerAIRecords m_Records;
    CServiceInstallations m_MapService;     // the resource map's, first
    CServiceInstallations m_WorldServices;  // from Init to Done

    bool m_bInitialised = false;
    uint32_t m_uActiveMask = 0;  // bit p for player p
    std::unique_ptr<CAIPlayerAI> m_apPlayers[MAX_PLAYER + 1];
    CAIConfig m_Settings;
    CAIScheduler m_Scheduler;
    CAIAgentEvaluation m_Evaluation;
    CComputerPlayerCommands m_Commands;
    uint32_t m_uClock = 0;
    int m_iMapWidth = 0;
    uint32_t m_uLastCharge = 0;
};
