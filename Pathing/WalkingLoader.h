#pragma once
// The walker loader of the moving entities: every walker kind of path
// finding, read back through LoadWalking.

#include "WorldCore/IWalkingLoader.h"

class CWalkingLoader final : public IWalkingLoader
{
public:
    std::unique_ptr<CWalking> LoadWalking(std::istream& stream) override;
};

extern CWalkingLoader g_WalkingLoader;
