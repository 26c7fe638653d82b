#pragma once
// A map object that is woken by the scheduling ring: it adds an animation
// state, the ring bucket that holds its id, and the queue of events posted
// to it, which it handles at the start of its next update.

#include <cstdint>
#include <iosfwd>

#include "WorldCore/Entity.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityEventQueue.h"

class IAnimatedEntity : public IEntity
{
public:
    static constexpr uint32_t VERSION = 1;

    explicit IAnimatedEntity(int id);
    explicit IAnimatedEntity(std::istream& stream);
    ~IAnimatedEntity() override;

    void Store(std::ostream& stream) const override;
    // Queues a copy; schedules the entity for the next tick unless it is
    // scheduled already.
    void PostEvent(const CEntityEvent& event) override;
    IAnimatedEntity* AsAnimatedEntity() override { return this; }

    // Called by the scheduling ring when the entity is due.
    virtual void LogicUpdate() = 0;
    virtual void ClearEvents();
    // A handler refuses an event by setting EntityFlag::EVENT_REFUSED.
    virtual void HandleEvent(const CEntityEvent& event);

    // delay 1..31 ticks (clamped by the ring).
    void ScheduleUpdate(int delay);
    void Unschedule();
    // Hands every queued event to HandleEvent, oldest first; true when at
    // least one was handled and the last one was accepted.
    bool ProcessEvents();
    // Box-selection test while the local player drags a selection box.
    void SelectIfInBox();

    int32_t GetRingBucket() const { return m_iRingBucket; }
    void SetRingBucket(int32_t bucket) { m_iRingBucket = bucket; }
    const CEntityEventQueue& GetEvents() const { return m_Events; }

    uint8_t m_byFrame = 0;
    uint8_t m_byFrameExtra = 0;
    uint16_t m_wAnimation = 0;
    uint16_t m_awAnimWords[2] = {};
    int32_t m_iAnimValue = 0;

protected:
    int32_t m_iRingBucket = -1;
    CEntityEventQueue m_Events;

private:
    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};
