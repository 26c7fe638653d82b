/*
 * Gives the probe's static members storage: no class id and no log yet.
 */
#include "EntityTestFixture.h"

uint32_t CProbeEntity::s_uClassID = CPersistence::NO_CLASS_ID;
std::vector<int>* CProbeEntity::s_pWakeLog = nullptr;
