/*
 * Ties the effects object to the world's save, load, start and end. Store and Load use the same
 * chunk id and index 0, so a load finds what a store wrote.
 */
#include "WorldObjects/Effects/EffectsWorldRows.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "WorldCore/GameInfoRecord.h"

namespace
{
CEffects& RequireEffects()
{
    CEffects* effects = CEffects::GetEffects();
    if (!effects)
        throw CKZInvalidMapException();
    return *effects;
}
}  // namespace

namespace EffectsWorldRows
{
void Store(KZ::CMapFile& file) { file.SaveChunkObject(uint16_t(CEffects::CHUNK_ID), 0, RequireEffects()); }

void Load(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    file.LoadChunkObject(uint16_t(CEffects::CHUNK_ID), 0, RequireEffects(), false);
}

void Create()
{
    // Without a game info record the effects are created for a map of size 0.
    const int size = g_pGameInfoRecord ? g_pGameInfoRecord->m_iMapSize : 0;
    CEffects::CreateEffects(size, size);
}

void Destroy() { CEffects::DestroyEffects(); }
}  // namespace EffectsWorldRows
