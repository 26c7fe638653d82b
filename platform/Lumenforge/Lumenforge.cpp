/*
 * Holds the program-wide library pointer, null until other code assigns it.
 */
#include "platform/Lumenforge/ILumenforge.h"

ILumenforge* g_pLumenforge = nullptr;
