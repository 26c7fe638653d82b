#include "AI/IAIMain.h"

IAIMain* g_pAIMain = nullptr;
