/*
 * Passes each step of the game straight to the sector manager, adding no check or state, so the
 * caller alone decides the order of the steps.
 */
#include "logic/SectorSteps.h"

#include "economy/ESMgr.h"

CSectorSteps& GetSectorSteps()
{
    static CSectorSteps s_Steps;
    return s_Steps;
}

void CSectorSteps::InitPlayerBaseCapacity() { g_ESMgr.InitPlayerBaseCapacity(); }
void CSectorSteps::OrderMinimumWorkers() { g_ESMgr.OrderMinimumWorkers(); }
void CSectorSteps::DistributeGoods() { g_ESMgr.DistributeGoods(); }
void CSectorSteps::ProduceSpecialists() { g_ESMgr.ProduceSpecialists(); }
void CSectorSteps::ProduceWorkers() { g_ESMgr.ProduceWorkers(); }
void CSectorSteps::LogicUpdate() { g_ESMgr.LogicUpdate(); }
void CSectorSteps::Clear() { g_ESMgr.Clear(); }
