/*
 * Defines the global game type pointer, null until one is set.
 */
#include "logic/GameType.h"

CGameType* g_pGameType = nullptr;
