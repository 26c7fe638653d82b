/*
 * Hands loading to the global LoadWalking; without the leading :: the member would call itself.
 */
#include "Pathing/WalkingLoader.h"

#include "Pathing/WalkingBase.h"

CWalkingLoader g_WalkingLoader;

std::unique_ptr<CWalking> CWalkingLoader::LoadWalking(std::istream& stream)
{
    return ::LoadWalking(stream);
}
