#pragma once
// The graphics sets' side of the settlers' standing animations: the first
// animation of a settler type's group in the people's settler set, as the
// job lists and walks of the simulation read it.

#include "Units/Settler/SettlerServices.h"

class CGfxManager;

class CGfxSpriteIndex final : public IGfxSpriteIndex
{
public:
    explicit CGfxSpriteIndex(CGfxManager& manager) : m_Manager(manager) {}

    int GetFirstSpriteIndex(int people, int group) override;

private:
    CGfxManager& m_Manager;
};
