#pragma once
// The decoration manager: the block pool every decoration lives in, the
// object data of GameData\ObjectInfo.xml, the factory that makes objects by
// type and shares one entity among the cells of a type, blocking and
// freeing an object's cells, placement tests, and chunk 164 of a saved game.
//
// Lifetimes: the pool and the object data live for the program (Get()); a
// game's content (the shared-instance records) lives from Create() to
// Destroy(), and the world installs the manager as the world build's
// creator for as long (DecoWorldRows). The entities themselves belong to
// the map-object manager's table.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "WorldCore/IDecoObjectCreator.h"

class CBlockPool;
class IConfigManager;
class IDecoObject;
namespace KZ { class CMapFile; }

// The object data of one type, as the map objects read it.
struct SObjectInfo
{
    uint8_t m_bySingleCell = 0;      // growable plant without blocking
    uint8_t m_byBlocking = 0;        // the blocking attribute (0 for a single cell)
    uint8_t m_bySingleCellCopy = 0;
    uint8_t m_byBlockingRadius = 0;  // rings of the spiral; 1 = the centre alone
    uint8_t m_byOuterRadius = 0;     // the building-free ring ends here
    uint8_t m_abyUnused[2] = {};
    uint8_t m_byPingPong = 0;        // 1: the animation simply loops
};

// The shared instances of one type: for stones one per amount (slot
// amount - 1), for the others one per animation phase, used round robin.
struct SSharedInstances
{
    static constexpr int SLOT_COUNT = 25;
    int8_t m_cCapacity = 0;
    int8_t m_cCursor = 0;
    int8_t m_cCount = 0;
    uint32_t m_auIds[SLOT_COUNT] = {};
};

class DecoObjMgr final : public IDecoObjectCreator
{
public:
    static constexpr int TYPE_COUNT = 291;  // types 1..290; 0 unused
    static constexpr int CHUNK_ID = 164;
    static constexpr uint32_t CHUNK_VERSION = 1;
    static constexpr const char* OBJECT_INFO_PATH = "GameData\\ObjectInfo.xml";
    static constexpr int BLOCKS_PER_CHUNK = 32;
    // The sprites of a grown plant that is removed instead of withering.
    static constexpr int SPRITE_VINE_GONE = 386;
    static constexpr int SPRITE_GRAIN_A_GONE = 438;
    static constexpr int SPRITE_GRAIN_B_GONE = 444;
    static constexpr int SPRITE_AGAVE_GONE = 449;

    // The program's manager.
    static DecoObjMgr& Get();

    DecoObjMgr();
    ~DecoObjMgr() override;
    DecoObjMgr(const DecoObjMgr&) = delete;
    DecoObjMgr& operator=(const DecoObjMgr&) = delete;

    // Game start: the object data (read once per program), empty shared
    // records.
    void Create();
    // Game end: empties the records and forgets the object data.
    void Destroy();
    void EnsureObjectInfo();
    // Reads GameData\ObjectInfo.xml; a missing file reads nothing, a parse
    // error throws CVHFileException cause 3.
    void LoadObjectInfo();
    // The same from the file's text, names resolved through the symbols.
    void LoadObjectInfoText(const char* text, std::size_t length, const IConfigManager& symbols);
    bool HasObjectInfo() const { return m_byObjectInfoLoaded != 0; }
    void Reset();

    // The factory: the id now standing at the cell; 0 for a type outside
    // 1..290, -1 when no entity id is free. A stream (with its id) loads the
    // object from its stored record.
    int ObjectFactory(int x, int y, int type, int amount, bool isStatic, int id, std::istream* stream);
    int AddObject(int x, int y, int type, int amount, bool isStatic);
    int CreateObject(int x, int y, int type, int amount, bool isStatic) override;
    int CreateObjectFromStream(int x, int y, int type, int amount, int id, bool isStatic, std::istream& stream);
    void ReplaceObject(int x, int y, int type, int amount);
    // Frees the cells of an own object and deletes it at once; 1 when it was
    // deleted, 0 for id 0, a shared instance or no decoration.
    int DeleteObject(int id);
    void DeleteObjectEntity(int id);
    // 0 empty cell, -1 something that is not a decoration, 1 removed.
    int RemoveObjectAt(int x, int y);
    // An own instance of the shared tree, stone or plant at the cell, made
    // for a worker; its id, 0 when the cell holds no such shared object or
    // no entity id is free.
    int MakeOwnInstance(int x, int y);

    bool CanPlaceObject(int x, int y, int type, bool ignoreObject, int extraRadius) const;
    void BlockObjectCells(int x, int y, int type);
    void UnblockObjectCells(int x, int y, int type);
    void GetObjectInfo(int type, int& singleCell, int& blockingRadius, int& outerRadius) const;
    const SObjectInfo& GetInfo(int type) const { return m_aInfo[ClampType(type)]; }
    const SSharedInstances& GetSharedInstances(int type) const { return m_aShared[ClampType(type)]; }

    void MakeDynamicInstance(int cell);
    bool IsObjectType193To208At(int cell) const;
    int FindObjectInRadius(int x, int y, int radius, int& outX, int& outY) const;

    // Chunk 164.
    void Store(KZ::CMapFile& file) const;
    void Load(KZ::CMapFile& file);
    std::string StoreText() const;
    // Every record is checked before anything changes; a damaged text
    // throws CKZInvalidMapException and leaves the world as it was.
    void LoadText(const char* text, std::size_t size);

    void* AllocBlock(std::size_t size);
    void FreeBlock(void* block);

private:
    static int ClampType(int type) { return type >= 0 && type < TYPE_COUNT ? type : 0; }
    int CreateShared(int x, int y, int type, int id);
    int CreateStone(int x, int y, int type, int amount, int id);
    IDecoObject* NewObject(int x, int y, int type, int amount, bool isStatic, int id);
    IDecoObject* LoadObject(int type, std::istream& stream);
    void NoteLoadedShared(const IDecoObject& object);

    std::unique_ptr<CBlockPool> m_pPool;
    uint8_t m_byObjectInfoLoaded = 0;
    SSharedInstances m_aShared[TYPE_COUNT];
    SObjectInfo m_aInfo[TYPE_COUNT];
};
