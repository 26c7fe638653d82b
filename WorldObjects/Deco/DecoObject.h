#pragma once
// A plain landscape object (bushes, rocks, flowers, ruins ...): always a
// shared instance; it never changes and only animates while drawn, as a
// plain loop or back and forth.

#include "WorldObjects/Deco/IDecoObject.h"

class CFieldReader;

// One display step of a back-and-forth animation: running forward the
// frame loops and turns backward on landing exactly on the last frame;
// running backward it stops at 0 and turns forward there.
void AdvancePingPongFrame(uint8_t& frame, bool& forward, uint32_t steps, int frameCount);

class CDecoObject : public IDecoObject
{
public:
    static constexpr const char* CLASS_NAME = "CDecoObject";
    static uint32_t s_uClassID;
    static constexpr uint32_t VERSION = 1;

    // A shared instance starting on frame startIndex (modulo the frames);
    // pingPong 0 makes the animation run back and forth.
    CDecoObject(int id, int x, int y, int type, int startIndex, int pingPong);
    explicit CDecoObject(std::istream& stream);
    // Reads this class's part of a stored record without building an object.
    static void CheckStored(CFieldReader& reader);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void Heal(int) override {}
    void Damage(int) override {}
    int GetHealth() const override { return 1; }

    bool IsLooping() const { return m_byLoop != 0; }

protected:
    void AdvanceShownFrame(uint32_t elapsed) override;
    uint8_t GetDrawClass() const override;

private:
    uint8_t m_byForward = 1;
    uint8_t m_byLoop = 0;       // 1 = back and forth
    uint16_t m_wLastTick = 0;   // the tick of creation, low 16 bits
    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};
