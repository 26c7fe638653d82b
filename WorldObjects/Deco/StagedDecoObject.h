#pragma once
// The base of the decorations that live through stages (trees, plants,
// mushrooms, shadow herbs, hives): the stage, its step counter and the
// moves every such object makes, growing as an own instance into the
// shared grown one of its type, entering a stage on its own sprite, and
// fading frame by frame until it deletes itself.
//
// The stored fields stay in each class's own table: the members here are
// only the ones they all keep.

#include <cstdint>
#include <iosfwd>

#include "WorldObjects/Deco/IDecoObject.h"

class CStagedDecoObject : public IDecoObject
{
public:
    // The stage in which a growing own instance becomes the shared one.
    static constexpr int GROWN = 3;

    int GetStage() const { return m_byStage; }
    uint32_t GetStepCounter() const { return m_uStepCounter; }

protected:
    // The members a stored record of each class reads, for checking a
    // record without building an object; a class with more fields derives
    // its image from this one.
    struct SStoredImage
    {
        uint8_t m_byActive = 0;
        uint8_t m_byStage = 0;
        uint8_t m_byFrameCount = 0;
        uint32_t m_uStepCounter = 0;
    };

    CStagedDecoObject(int id, int x, int y, int type, bool isStatic);
    // An own instance at (x, y) of a shared one, in the stage given, on the
    // shared one's sprite and frame.
    CStagedDecoObject(const CStagedDecoObject& shared, int id, int x, int y, int stage);
    explicit CStagedDecoObject(std::istream& stream);

    // Stage 0 starts an own instance growing; any other stage is a shared
    // instance that gets the state flags and a random frame of its sprite.
    void StartAt(int stage, uint32_t sharedFlags);
    // Counts one update; true once `steps` updates are counted.
    bool CountSteps(int steps);
    // The next stage on its own sprite, its steps counted afresh.
    void NextStage();
    // One update of a growing own instance; true when it has grown: the
    // caller then replaces it by the shared instance.
    bool GrowStep(int steps);
    // Replaces this own instance by the shared one of its type, which
    // deletes this object: nothing may follow.
    void ReplaceByShared();
    // The stage on the sprite spriteOffset after the type's first, from its
    // first frame.
    void EnterStage(int stage, int spriteOffset);
    // Takes a ripe object into a fading stage on that stage's sprite.
    void StartFading(int stage);
    // One update of a fading object: every `steps` updates the frame moves
    // on, and past the last of `frames` the object deletes itself (true:
    // nothing may follow).
    bool FadeStep(int steps, int frames);

    uint8_t m_byActive = 1;
    uint8_t m_byStage = 0;
    uint32_t m_uStepCounter = 0;
};
