#pragma once
// The computer opponent of one player, as far as it is built: it takes the
// game events its computer-player object queues for it and works through
// them at its next update, then runs the scheduler of its agents. Its
// sector AIs, unit reservoirs and the events' work are not built yet: an
// event is taken and goes no further.

#include "AI/AIEventQueue.h"
#include "AI/AIScheduler.h"

class IKZChunk;

class CAIPlayerAI
{
public:
    static constexpr uint32_t BUDGET = 511;
    static constexpr int DARK_TRIBE = 3;

    CAIPlayerAI(int player, int people) : m_iPlayer(player), m_iPeople(people) {}

    int GetPlayer() const { return m_iPlayer; }
    int GetPeople() const { return m_iPeople; }
    bool IsDarkTribe() const { return m_iPeople == DARK_TRIBE; }

    void QueueEvent(const SAIEvent& event) { m_Events.Append(event); }
    const CAIEventQueue& GetEvents() const { return m_Events; }
    CAIScheduler& GetScheduler() { return m_Scheduler; }

    // Until the reservoirs and the sector AIs are stored, a player AI stores
    // the form of its record that a load rebuilds by Init: the people's
    // begin tag, version 0, the end tag. A load takes that form only.
    static constexpr uint32_t NORMAL_BEGIN_TAG = 0xA5912000;
    static constexpr uint32_t NORMAL_END_TAG = 0xA5912001;
    static constexpr uint32_t DARK_TRIBE_BEGIN_TAG = 0xA5911000;
    static constexpr uint32_t DARK_TRIBE_END_TAG = 0xA5911001;
    void Save(IKZChunk& chunk) const;
    void Load(IKZChunk& chunk);

    // The events queued since the last update, in order, then the agents.
    void Update(uint32_t now);
    // How many events the updates have taken.
    uint32_t GetEventsTaken() const { return m_uEventsTaken; }

private:
    int m_iPlayer;
    int m_iPeople;
    CAIScheduler m_Scheduler;
    CAIEventQueue m_Events;
    uint32_t m_uEventsTaken = 0;
};
