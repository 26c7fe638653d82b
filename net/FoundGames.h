#pragma once
// The games a search found: one record per host, newest last, at most 20.
// A game that has not answered for more than 6000 ms is dropped at the
// next search. Times are the session's millisecond clock, which may wrap.

#include "net/NetWire.h"

#include <cstdint>
#include <vector>

struct SFoundGame
{
    uint32_t m_uHostAddress = 0;  // network byte order
    uint8_t m_byMapPresent = 0;   // the named map is here with the same check value
    uint32_t m_uLastAnswerMs = 0;
    NetWire::SGameRecord m_Record;
};

class CFoundGames
{
public:
    static constexpr size_t MAX_GAMES = 20;
    static constexpr uint32_t EXPIRY_MS = 6000;

    // Replaces the host's record in place, else appends it; false when the
    // list is full and the host is new (the answer is dropped).
    bool Offer(const SFoundGame& game);
    // Drops every game whose last answer is more than EXPIRY_MS before now;
    // true when one was dropped.
    bool Expire(uint32_t nowMs);
    // The game at a list position, or null outside the list.
    const SFoundGame* At(int position) const;
    void Clear() { m_Games.clear(); }

    size_t Size() const { return m_Games.size(); }
    const std::vector<SFoundGame>& Games() const { return m_Games; }

private:
    std::vector<SFoundGame> m_Games;
};
