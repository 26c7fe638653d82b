#include "net/FoundGames.h"

#include <algorithm>

bool CFoundGames::Offer(const SFoundGame& game)
{
    for (SFoundGame& known : m_Games)
    {
        if (known.m_uHostAddress == game.m_uHostAddress)
        {
            known = game;
            return true;
        }
    }
    if (m_Games.size() >= MAX_GAMES) return false;
    m_Games.push_back(game);
    return true;
}

bool CFoundGames::Expire(uint32_t nowMs)
{
    const size_t before = m_Games.size();
    // The difference in unsigned arithmetic stays right across a wrap.
    std::erase_if(m_Games, [nowMs](const SFoundGame& game) { return nowMs - game.m_uLastAnswerMs > EXPIRY_MS; });
    return m_Games.size() != before;
}

const SFoundGame* CFoundGames::At(int position) const
{
    if (position < 0 || size_t(position) >= m_Games.size()) return nullptr;
    return &m_Games[size_t(position)];
}
