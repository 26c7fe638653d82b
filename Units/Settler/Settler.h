#pragma once
// A settler: the map object of every person of the game. Its behaviour
// lives in its role; the settler carries identity, position, health and
// job list, walks one cell at a time, forwards its events and links to the
// role, and keeps the settler manager's counts and lists right when its
// type or role changes. Settlers live in the settler manager's block pool.
// The placeholder form (kind 0, type 62, no role) holds the lowest ids.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "WorldCore/MovingEntity.h"
#include "Units/Settler/SettlerRole.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace SettlerFlag
{
constexpr uint32_t HOME_LINKED = 0x20;
constexpr uint32_t SECTOR_LISTED = 0x40;
constexpr uint32_t REREGISTER = 0x80;
constexpr uint32_t NEW_SETTLER = 0x1000;
constexpr uint32_t UNDISGUISED = 0x30000;
constexpr uint32_t PROTECTED = 0x200000;
constexpr uint32_t MGR_LISTED = 0x40000000;
}  // namespace SettlerFlag

class CSettler : public IMovingEntity
{
public:
    static constexpr const char* CLASS_NAME = "CSettler";
    static constexpr uint32_t VERSION = 1;
    static uint32_t s_uClassID;

    // A new settler of the type for the player at (x, y).
    CSettler(int x, int y, int type, int player, bool ownsRole, ISettlerRole* role, int id);
    // The placeholder: kind 0, the given type, state bits 8, 11, 13, 16 and
    // 17 clear, activity walking.
    CSettler(uint8_t settlerType, int id);
    // The guard of a tower door (type 63), not drawn; its role keeps the
    // door's health.
    CSettler(int x, int y, int player, bool ownsRole, ISettlerRole* role, int id);
    // Loads a stored settler. Damaged input throws CKZInvalidMapException
    // with nothing entered anywhere but the entity table (which the
    // destructor leaves again).
    explicit CSettler(std::istream& stream);
    ~CSettler() override;

    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    // A placeholder is never saved and keeps no class of its own.
    uint32_t GetClassID() const override { return m_pRole ? s_uClassID : CPersistence::NO_CLASS_ID; }
    void Store(std::ostream& stream) const override;
    void OnKilled() override;
    SGfxObjectInfo* GetDrawInfo() override;
    void Heal(int amount) override;
    void Damage(int amount) override;
    int GetMaxHealth() const override;
    void SetLink(int kind, int id) override;
    int GetLink(int kind) const override;
    uint32_t GetGroupMask() const override;
    uint32_t SetGroupMask(uint32_t mask) override;
    uint32_t AddGroupBits(uint32_t bits) override;
    uint32_t ClearGroupBits(uint32_t bits) override;
    void LogicUpdate() override;
    void HandleEvent(const CEntityEvent& event) override;
    void SetJobList(const CJobList* list, int listId) override;
    bool IsAwaitingWork() const override;

    // The result Heal gives: the health after healing.
    int HealBy(int amount);
    void StartDefaultJobList();
    void StartTypeJobList(int index);
    void SetRole(bool owns, std::unique_ptr<ISettlerRole> role);
    void ChangeType(int newType, bool restartJob, bool registerAsFree);
    void ChangeTypeForBuilding(int newType, int buildingId);
    void AttachToBuilding(int buildingId);
    // The sprite of the settler drawn inside or on a building: nothing when
    // it is not visible. Like the drawing it shows the frame the next frame
    // advance would give, and changes nothing the game keeps.
    void FillSpriteRecord(SGfxObjectInfo& record);
    // The icon over a unit for the mark bits 20 to 23 of its state flags.
    static uint8_t MarkIcon(uint32_t stateFlags);
    int DoWalkStep();
    int StepToNeighbour(int walkResult);
    void ClearRoleLink3();
    void ClearRoleLink4();

    // Second half of loading, once the whole chunk has been read: the role
    // re-enters what the saved form does not hold (the position grid).
    void AfterLoad();
    ISettlerRole* GetRole() const { return m_pRole.get(); }
    // The role's own walk list becomes current without restarting the
    // running part (GoTo with the queue bit).
    void SetOwnJobList(const CJobList* list, int part);
    void SetJobPart(int part) { m_iJobPart = part; }

private:
    void FillDisplay(SGfxObjectInfo& record);
    // Sprite, frame and step remainder from the display copy of the frame
    // advance; plays the job sound once a tick.
    void ShowFrame(SGfxObjectInfo& record);
    void ShowSelection(SGfxObjectInfo& record) const;
    void ShowDisguised(SGfxObjectInfo& record) const;
    // Deletes the roles retired during the update that is returning.
    void FreeRetiredRoles();
    void RetireRole(std::unique_ptr<ISettlerRole> role);
    void ReplaceWalker();

    bool m_bOwnsRole = false;
    std::unique_ptr<ISettlerRole> m_pRole;
    std::unique_ptr<ISettlerRole> m_pRetired;  // not saved
    uint32_t m_uShownTick = 0;                 // presentation only: the last tick the drawing showed

    static SGfxObjectInfo s_DrawInfo;
};
