#pragma once
// The animal manager: reads the animal configuration, bounds the
// population by the map's land, lets one land animal appear per tick where
// its kind of land is, keeps the counts, removes animals, saves and loads
// them as chunk 165, and runs the ambient and water animals.
//
// The ambient and water animals depend on the local view, so they live
// apart from the synchronised game: in a local effect pool with a local
// hop scheduler, drawing from the manager's own random state. Nothing of
// them is saved or reaches the sync value.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseLib/BlockPool.h"
#include "WorldObjects/Animal/AmbientEffectPool.h"
#include "WorldObjects/Animal/AmbientScheduler.h"
#include "WorldObjects/Animal/AnimalInfo.h"

class IConfigManager;
class CAmbientAnimalSpawner;
class CLandAnimal;
namespace KZ { class CMapFile; }

class CAnimalMgr final
{
public:
    static constexpr int CHUNK_ID = 165;
    static constexpr uint32_t CHUNK_VERSION = 1;
    static constexpr uint32_t BLOCKS_PER_CHUNK = 32;
    static constexpr uint32_t RANDOM_SEED = 0x2F6B3A91u;
    static constexpr int WATER_PERIOD = 10;
    static constexpr int FISH_PERIOD = 3;
    // Further blocks a bird or seagull step draws when a block has no
    // suitable cell.
    static constexpr int MAX_EXTRA_BLOCK_DRAWS = 8;

    CAnimalMgr();
    ~CAnimalMgr();
    CAnimalMgr(const CAnimalMgr&) = delete;
    CAnimalMgr& operator=(const CAnimalMgr&) = delete;

    // Game start, after the world is built or loaded and the resource map
    // initialised; the animals are populated until FreeLists. raceMask has bit r set when a player of race r plays.
    void Init(IConfigManager& config, uint32_t raceMask);
    void LoadAnimalData(IConfigManager& config, uint32_t raceMask);
    // Whether the values of section ANIMAL_DATA in the text of an
    // Animals.cfg are whole numbers this reader can use; false, with
    // `problem` naming the key and the value as written, for the first that
    // is not. A text without the section is damaged too (a missing file
    // keeps the defaults: the caller asks only for a file that is there).
    static bool CheckAnimalData(const std::string& text, std::string& problem);
    // The game object's name for the start of a game.
    void PopulateMap(IConfigManager& config, uint32_t raceMask) { Init(config, raceMask); }
    // The counts back to zero when the logic goes: totals, the update
    // counter and every type's living count.
    void ResetCounters();
    // Bit r for every race among players 1..playerCount.
    static uint32_t GetPlayerRaceMask(int playerCount);
    // Once per logic tick.
    void LogicUpdate();
    // A new animal of type 1..16 on a free cell; its id, or 0.
    int AddAnimal(int x, int y, int animalType);
    // Nothing unless the id names a living animal.
    void RemoveAnimal(int id);
    // The counts of an animal that is killed, whoever kills it: called by
    // the animal itself on its way out of the game.
    void OnAnimalKilled(int animalType);
    bool IsHuntable(int animalType) const;
    // From Init to FreeLists: the span of a running game's animals.
    bool IsPopulated() const { return m_pSpawner != nullptr; }
    const SAnimalInfo* GetAnimalInfo(int animalType) const;
    const SAnimalInfo* GetAmbientInfo(int kind) const;
    // Game end: the ambient animals, their spawner and the land lists go.
    void FreeLists();

    // Chunk 165.
    void Store(KZ::CMapFile& file) const;
    void Load(KZ::CMapFile& file);
    std::string StoreText() const;
    // Every animal of the text is built before any enters the game; a
    // damaged text throws CKZInvalidMapException and leaves no animal.
    void LoadChunkText(const char* text, size_t size);

    // One spawning attempt in block (bx, by).
    void SpawnInBlock(int bx, int by);

    // A player command's butterfly.
    void CreateButterflyAt(int x, int y);
    // One hop of an ambient animal of the local pool; a stored future event
    // of a saved game hops the same local pool.
    void AmbientStep(int effectId, int x, int y, int direction);

    int GetTotal() const { return m_iTotal; }
    int GetNonHuntable() const { return m_iNonHuntable; }
    int GetMaxAnimals() const { return m_iMaxAnimals; }
    int GetMaxNonHuntable() const { return m_iMaxNonHuntable; }
    int GetMaxMystic() const { return m_iMaxMystic; }
    int GetLandPop() const { return m_iLandPop; }
    int GetUpdateCounter() const { return m_iUpdateCounter; }
    int GetAmount(int kind) const { return m_aiAmount[kind]; }
    const std::vector<int>& GetLandList(int landType) const { return m_aLandLists[size_t(landType)]; }
    const std::vector<int>& GetAmbientLandList(int landType) const { return m_aAmbientLandLists[size_t(landType)]; }
    const std::vector<int32_t>& GetFlowerCells() const { return m_FlowerCells; }
    const std::vector<int32_t>& GetBirdBlocks() const { return m_BirdBlocks; }
    const std::vector<int32_t>& GetSeagullBlocks() const { return m_SeagullBlocks; }
    CAmbientEffectPool& GetAmbientPool() { return m_AmbientPool; }
    const CAmbientScheduler& GetAmbientScheduler() const { return m_AmbientScheduler; }
    CAmbientAnimalSpawner* GetSpawner() { return m_pSpawner.get(); }
    uint32_t GetRandomState() const { return m_uRandomState; }
    void SetRandomState(uint32_t state) { m_uRandomState = state; }

    void* AllocAnimal(size_t size);
    void FreeAnimal(void* block);

private:
    enum EAmbientCounter
    {
        AMOUNT_BUTTERFLY,
        AMOUNT_BIRDS,
        AMOUNT_SEAGULL,
        AMOUNT_DUCK,
        AMOUNT_COUNT,
    };

    uint32_t Draw();
    void ClearInfo();
    void SetTreeBounds(SAnimalInfo& info) const;
    void CountLoadedAnimals();
    void BuildAmbientLists();
    int BlockLandClass(int bx, int by) const;
    bool IsCellFree(int x, int y) const;
    void PlaceInWoods(int bx, int by, int animalType);
    void PlaceOnDarkLand(int bx, int by, int animalType);
    void PlaceNearBuildings(int bx, int by, int animalType);
    void RunAmbientSteps();
    void RunDueHops();
    void SpawnButterflies();
    void SpawnInBlocks(const std::vector<int32_t>& blocks, int amount, bool seagull);
    void SpawnDucks();
    void WaterStep();
    void FishStep();
    bool GetViewCentre(int& x, int& y) const;
    void AfterHop(int effectId, int kind);
    void ScheduleHop(int effectId, int delay, int x, int y, int direction);


    std::unique_ptr<CBlockPool> m_pPool;
    std::vector<int> m_aLandLists[AnimalLand::COUNT];
    std::vector<int> m_aAmbientLandLists[AnimalLand::COUNT];
    int m_iPlainTrees = 1;
    int m_iLightTrees = 4;
    int m_iDeepTrees = 8;
    int m_iLandPop = 8;
    int m_iTotal = 0;
    int m_iNonHuntable = 0;
    int m_iMaxAnimals = 0;
    int m_iMaxNonHuntable = 0;
    int m_iMaxMystic = 4;
    int m_iHuntPercent = 50;
    int m_aiAmount[AMOUNT_COUNT] = {};
    int m_iBlocksAcross = 0;
    int m_iBlocksDown = 0;
    std::vector<int32_t> m_FlowerCells;
    std::vector<int32_t> m_FlowerBlocks;
    std::vector<int32_t> m_BirdBlocks;
    std::vector<int32_t> m_SeagullBlocks;
    std::vector<int32_t> m_DuckBlocks;
    int m_iUpdateCounter = 0;
    int m_iFishMin = 2;
    uint32_t m_uRandomState = RANDOM_SEED;
    std::unique_ptr<CAmbientAnimalSpawner> m_pSpawner;
    SAnimalInfo m_aInfo[AnimalType::COUNT];
    SAnimalInfo m_aAmbientInfo[AmbientKind::COUNT];
    CAmbientEffectPool m_AmbientPool;
    CAmbientScheduler m_AmbientScheduler;
};

// The program's animal manager.
extern CAnimalMgr g_cAnimalMgr;
