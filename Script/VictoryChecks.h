#pragma once
// The built-in win and loss rules the script manager runs when no script
// decides, and the one way a game is decided: every decision (a check, a
// script's rule) ends the game through EndGame, once.

#include <cstdint>

namespace VictoryChecks
{
// Interface events: a player lost (player, 0); the game ended (team, texts).
constexpr uint32_t EVENT_PLAYER_LOST = 56;
constexpr uint32_t EVENT_GAME_END = 55;

// A player 1..8 with a team, that is, one who takes part.
bool IsValidPlayer(int player);
// A valid player whose lost flag is clear.
bool IsInGame(int player);
// No ready building of the player's military kinds holds a soldier.
bool IsPlayerWithoutMilitary(int player);
// Marks a valid player in the game lost: the flag, then event 56. Nothing
// for a player out of range or lost already.
void MarkPlayerLost(int player);
// Marks the player lost when it holds no occupied military building.
void DefaultPlayerLostCheck(int player);
// The same for every player up to the highest of the team table.
void DefaultPlayersLostCheck();
// Ends the game when one team is left, or with team 0 when every player
// lost; texts are the win and loss text numbers (0 for the standard ones).
// True when it ended the game.
bool CheckTeamVictory(int32_t winText, int32_t lossText);
// DefaultPlayersLostCheck, then CheckTeamVictory with the standard texts.
void DefaultVictoryCheck(int unused);
// Game mode 3: after 60 game minutes the goods of the description's seven
// statistic categories decide between team 1 and the others (team 2).
void EconomyVictoryCheck(int unused);
// The team the goods decide for: 1 or 2 (team 1 or the others); a tie in
// leads and totals draws once from the game's generator.
int EconomyWinner();
// The amount of the good the player holds, 0 out of range.
int32_t GetGoodAmount(int player, int good);
// The game's end: the clock record's decided flag and team, and event 55
// once; a game already decided stays as it was decided.
void EndGame(int team, int32_t texts);
}  // namespace VictoryChecks
