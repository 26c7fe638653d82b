#pragma once
// The Dark Tribe's mushroom farm: a farmer the tribe's temple makes works
// it while it grows its mushrooms step by step, each step a spore cloud
// drifting in from a cell of its working area; full, it sends the farmer
// back to the temple and waits for the next one. Slaves the tribe sends
// count as its helpers and widen the growth search.

#include <cstdint>
#include <iosfwd>

#include "Units/Building/BuildingRole.h"

class CDarkMushroomFarmRole : public IBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CDarkMushroomFarmRole";
    static constexpr uint32_t OWN_VERSION = 1;
    static constexpr int KIND = 20;
    enum EState : uint8_t
    {
        NO_WORKER = 1,
        WORKING = 3,
        GROWING = 4,
        STEP_DONE = 5,
    };
    // The farm's mushroom image: the third picture among its type's
    // entries of its people's building set. A full farm has grown one step
    // for each of its frames.
    static constexpr int MUSHROOM_IMAGE = 2;
    // The growing and the finishing animation of a step.
    static constexpr int GROWING_SLOT = 0;
    static constexpr int FINISHING_SLOT = 1;
    static constexpr int GROWTH_SPACING = 280;
    static constexpr int NO_WORKER_TICKS = 31;
    static constexpr int BEAT_PERIOD = 8;
    static constexpr int BEAT_EVENT = 5;
    // A growth step lasts the spore cloud's rise and its drift to the
    // farm, counted by the logic alone so that no drawing changes it.
    static constexpr int GROWTH_RISE_TICKS = 16;
    static constexpr int GROWTH_TICKS_PER_CELL = 4;
    static uint32_t s_uClassID;

    CDarkMushroomFarmRole() = default;
    explicit CDarkMushroomFarmRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override;
    bool OnWorkerArrived(CBuilding& building, int settlerId) override;
    bool CanBeDestroyed() override { return true; }
    // A farm destroyed by a player (the destroy cause names it) counts on
    // that player's record.
    void OnRemove(CBuilding& building) override;
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int) override { return 0; }
    void OnGoodDelivered(int) override {}
    void FillDialogInfo(CBuilding&, bool) override {}
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return KIND; }

    // Growth steps of a full farm of the people: the frames of its
    // mushroom image, at least 1.
    static int ComputeCapacity(int people);

    // The tribe's rules attach and detach the farm's helpers.
    void AttachHelper(CBuilding& building, int settlerId);
    void DetachHelper(CBuilding& building, int settlerId);

    int GetCapacity() const { return m_iCapacity; }
    int GetGrown() const { return m_iGrown; }
    int GetHelpers() const { return m_iHelpers; }
    int32_t GetLastGrowthStart() const { return m_iLastGrowthStart; }
    int32_t GetGrowthEnd() const { return m_iGrowthEnd; }
    int GetGrowthCursor() const { return m_iGrowthCursor; }
    int GetPlantingCursor() const { return m_iPlantingCursor; }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    void Beat(CBuilding& building);
    bool SearchGrowth(CBuilding& building);
    // Sends the worker out to plant at a cell of the working area; false
    // when it stays.
    bool Plant(CBuilding& building);
    int SearchEnd() const;
    // The frame count of a slot's animation for the farm's people, at
    // least 1: the farm waits for its animations to play.
    int SlotFrames(const CBuilding& building, int slot) const;
    // Starts a slot's animation and answers its frame count.
    int StartSlot(CBuilding& building, int slot);
    void StopSlot(int slot);

    int32_t m_iCapacity = 1;  // not stored; at least 1
    int32_t m_iGrowthCursor = 0;
    int32_t m_iPlantingCursor = 0;
    int32_t m_iGrown = 0;
    int32_t m_iHelpers = 0;
    int32_t m_iBeat = 0;
    int32_t m_iLastGrowthStart = 0;
    int32_t m_iGrowthEnd = 0;
};
