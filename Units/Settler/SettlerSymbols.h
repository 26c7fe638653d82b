#pragma once
// The settlers' three symbol families, as the data files name them: the
// settler types (SETTLER_ names, 0..60), the job lists (ids 1..241) and the
// job defines (the settler animations, 0..315). The application shell adds
// them to the configuration manager with the other families at start-up.

#include "BaseLib/DefinePair.h"

class IConfigManager;

constexpr int SETTLER_DEFINE_COUNT = 61;
constexpr int JOB_LIST_DEFINE_COUNT = 197;
constexpr int JOB_DEFINE_COUNT = 316;
extern const SDefinePair g_aSettlerDefines[SETTLER_DEFINE_COUNT];
extern const SDefinePair g_aJobListDefines[JOB_LIST_DEFINE_COUNT];
extern const SDefinePair g_aJobDefines[JOB_DEFINE_COUNT];

void AddSettlerDefines(IConfigManager& config);
// The SETTLER_ name of a type, "<INVALID>" outside 0..60.
const char* GetSettlerSymbolName(int type);
