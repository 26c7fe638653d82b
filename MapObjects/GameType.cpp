/*
 * Defines the global game description pointer, which starts out null.
 */
#include "MapObjects/GameType.h"

CGameType* g_pGameType = nullptr;
