#pragma once
// The base of every decoration (trees, stones, plants, mushrooms, shadow
// herbs, hives and the plain landscape objects): an entity of kind 32 on
// the static-object layer, either one shared instance standing for many
// cells of its type (position 0) or an own instance at its cell.
//
// The logic's animation state (the frame, the sprite and its frame count)
// is saved and copied; what drawing animates in between lives in the
// display members, which are never saved and never read by the logic, so a
// draw pass cannot change the simulation. The draw record carries the
// variant (1, or a stone's amount) in its direction byte.

#include <cstdint>
#include <cstddef>
#include <iosfwd>

#include "WorldCore/AnimatedEntity.h"

class CFieldReader;

class IDecoObject : public IAnimatedEntity
{
public:
    static constexpr uint32_t VERSION = 1;
    static constexpr int UPDATE_DELAY = 31;
    // Class bytes of the draw record.
    static constexpr uint8_t DRAW_CLASS_DECO = 16;
    static constexpr uint8_t DRAW_CLASS_ENTITY = 32;

    // A new object of the type; a shared instance has position 0, an own one
    // x | y << 16. Both write their id at (x, y) of the static-object layer.
    IDecoObject(int id, int x, int y, int type, bool isStatic);
    // Reads the stored part; the static-object layer is loaded already and
    // is not written.
    explicit IDecoObject(std::istream& stream);
    // Reads this part of a stored record without building an object.
    static void CheckStored(CFieldReader& reader, bool isStatic);
    // An own instance clears its cell of the static-object layer.
    ~IDecoObject() override;

    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    void Store(std::ostream& stream) const override;
    SGfxObjectInfo* GetDrawInfo() override;
    void LogicUpdate() override {}

    // The type the object becomes when its cell turns dark (toDark) or
    // green again; a type without a counterpart stays itself.
    virtual int GetConvertedType(bool toDark) const;

    bool IsStatic() const { return m_byStatic != 0; }
    int GetFrameCount() const { return m_byFrameCount; }
    int GetSprite() const { return m_wAnimation; }
    // The display frame the last draw showed.
    int GetShownFrame() const { return m_byShownFrame; }

    // The first sprite of this object's type and the frames of a sprite
    // (1..255), from the graphics sets' frame counts.
    int GetFirstSprite() const;
    static int GetSpriteFrameCount(int sprite);

protected:
    // Sets the sprite and takes its frame count.
    void SetSprite(int sprite);
    // The cell of an own instance, -1 outside the map or without layers.
    int GetOwnCell() const;
    static uint32_t GetCurrentTick();
    // Brings the display animation up to date; the default loops through
    // the frames.
    virtual void AdvanceShownFrame(uint32_t elapsed);
    // True while the logic itself steps the frame (the display then shows it).
    virtual bool IsFrameStepped() const { return false; }
    virtual uint8_t GetDrawClass() const { return DRAW_CLASS_DECO; }
    virtual uint8_t GetDrawVariant() const { return 1; }
    void LoopShownFrame(uint32_t elapsed);

    uint8_t m_byStatic = 0;
    uint8_t m_byFrameCount = 1;  // saved in each class's own part

    // Display state: never saved, never read by the logic.
    uint8_t m_byShownFrame = 0;
    bool m_bShownForward = true;
    uint16_t m_wShownSprite = 0xFFFF;
    uint32_t m_uShownTick = 0;

private:
    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};
