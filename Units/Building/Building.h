#pragma once
// The map object of every building and construction site: position, door,
// flag and working-area cells, type, owner, health and the members that
// live or work in it. What differs between kinds of building is done by
// the one role object it owns. Buildings come from the building manager's
// block pool and are created, counted and found by the manager.

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "WorldCore/AnimatedEntity.h"
#include "Units/Building/BuildingRole.h"
#include "WorldCore/EntityIdList.h"
#include "platform/Lumenforge/ILumenforge.h"

struct SBuildingInfo;

// The flag on a building: a frame of the flag animation in the owner's
// colour set, variant 1 while the building works, else 2.
struct SBuildingFlagDraw
{
    uint8_t m_bShown = 0;
    uint8_t m_byColourSet = 0;
    uint8_t m_byVariant = 0;
    uint16_t m_wFrame = 0;
    int32_t m_iOffsetX = 0;  // the type's miniflag offset, pixels
    int32_t m_iOffsetY = 0;
};

// The draw record of a building: the shared record and what buildings add.
// The third picture of the type (over its fifth accessory) shows one frame
// of its strip, or nothing.
struct SBuildingDrawInfo : SGfxObjectInfo
{
    static constexpr int16_t NO_IMAGE = -1;
    uint8_t m_byPlain = 0;
    uint8_t m_bySelectionMarker = 0;
    uint8_t m_byVariant = 0;
    uint16_t m_wReveal = 0;
    int16_t m_sThirdImageFrame = NO_IMAGE;
    SBuildingFlagDraw m_Flag;
};

class CBuilding : public IAnimatedEntity
{
public:
    static constexpr const char* CLASS_NAME = "CBuilding";
    static constexpr uint32_t VERSION = 1;
    static constexpr int SELECTION_MARKER = 28;
    static constexpr int TEXT_DESTROYED = 1807;
    static uint32_t s_uClassID;

    CBuilding(int x, int y, int type, int player, std::unique_ptr<IBuildingRole> role, int id);
    explicit CBuilding(std::istream& stream);
    ~CBuilding() override;

    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void ClearSelectionFlags() override;
    void OnKilled() override;
    SGfxObjectInfo* GetDrawInfo() override;
    void Damage(int amount) override;
    void SetLink(int linkKind, int id) override;
    int GetLink(int linkKind) const override;
    void LogicUpdate() override;
    void HandleEvent(const CEntityEvent& event) override;

    // Slot 16.
    void RemoveInhabitant(int id);
    // A settler that gives up its home here leaves the member list.
    void UnlinkEntity(int id) override { RemoveInhabitant(id); }
    // Slot 28.
    void UpdateAnimationSlots();
    // Slot 30.
    bool AddInhabitant(int id);
    // Slot 31.
    void PostEventToInhabitants(const CEntityEvent& event) const;

    void Crush();
    void Destroy(int cause);
    // False when the role refuses; otherwise the dialog question is sent.
    bool AskDestroy();
    void FinishConstruction();
    void OnGoodDelivered(int good);

    void PlaceFootprint();
    void RemoveFootprint();
    void FixDoorCell();

    int GetBuildingType() const { return m_byBuildingType; }
    int32_t GetDoorPos() const { return m_nDoorPos; }
    int32_t GetFlagPos() const { return m_nFlagPos; }
    int32_t GetWorkAreaPos() const { return m_nWorkAreaPos; }
    void SetWorkAreaPos(int32_t pos) { m_nWorkAreaPos = pos; }
    int GetFlagCellIndex() const;
    int GetDoorCellIndex() const;
    int GetEcoSectorId() const;
    int GetLinkedId() const { return m_wLinkedId; }
    IBuildingRole* GetRole() const { return m_pRole.get(); }
    CEntityIdList& GetInhabitants() { return m_Inhabitants; }
    const CEntityIdList& GetInhabitants() const { return m_Inhabitants; }
    // The record of (people, placed type).
    const SBuildingInfo& GetInfo() const;
    int GetCause() const { return m_byFrameExtra; }
    // The neighbours in the manager's (player, type) list.
    uint16_t GetPrevInList() const { return m_awAnimWords[0]; }
    uint16_t GetNextInList() const { return m_awAnimWords[1]; }
    void SetListLinks(uint16_t prev, uint16_t next) { m_awAnimWords[0] = prev; m_awAnimWords[1] = next; }
    void SetPrevInList(uint16_t prev) { m_awAnimWords[0] = prev; }
    void SetNextInList(uint16_t next) { m_awAnimWords[1] = next; }
    void SetOwnerPlayer(int player) { SetPlayerAndRace(player, GetRace()); }
    // The site role handed over by the manager at completion.
    void ReplaceRole(std::unique_ptr<IBuildingRole> role);

private:
    void RemoveMovingLayerEntry();
    int GetBoundingArea() const;

    uint8_t m_byBuildingType = 0;
    uint16_t m_wLinkedId = 0;
    int32_t m_nDoorPos = 0;
    int32_t m_nFlagPos = 0;
    int32_t m_nWorkAreaPos = 0;
    std::unique_ptr<IBuildingRole> m_pRole;
    CEntityIdList m_Inhabitants;
    SBuildingDrawInfo m_DrawInfo;  // display state
};
