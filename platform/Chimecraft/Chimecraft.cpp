/*
 * Defines the global pointer to the sound library, null until assigned.
 */
#include "platform/Chimecraft/IChimecraft.h"

IChimecraft* g_pChimecraft = nullptr;
