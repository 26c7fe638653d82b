#pragma once
// A tree: grows as an own instance through stages 0 to 2 and then becomes
// the shared grown tree of its type (stage 3, resource byte 0x71); a
// woodcutter's copy falls (4), is cut up (5 to 8) and decays as a stump
// (9, 10) until it deletes itself.

#include "WorldObjects/Deco/StagedDecoObject.h"

class CFieldReader;

class CTree : public CStagedDecoObject
{
public:
    static constexpr const char* CLASS_NAME = "CTree";
    static uint32_t s_uClassID;
    static constexpr uint32_t VERSION = 1;
    static constexpr int FALLING = 4;
    static constexpr int FELLED = 5;
    static constexpr int STUMP = 9;
    static constexpr int DECAYING = 10;
    static constexpr int GROWTH_STEPS = 40;
    static constexpr int STUMP_STEPS = 2;
    static constexpr uint8_t GROWN_RESOURCE = 0x71;
    static constexpr int SOUND_TREE_FALL = 96;

    // Stage 0: an own, growing tree; any other stage: a shared instance.
    CTree(int id, int x, int y, int type, int stage);
    // An own grown copy of a shared tree at (x, y).
    CTree(const CTree& shared, int id, int x, int y);
    explicit CTree(std::istream& stream);
    // Reads this class's part of a stored record without building an object.
    static void CheckStored(CFieldReader& reader);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void Heal(int) override {}
    void Damage(int amount) override;
    void ApplyWork(int amount) override;
    int GetGoodType() const override;
    void LogicUpdate() override;
    int GetConvertedType(bool toDark) const override;


protected:
    bool IsFrameStepped() const override { return m_byStage == DECAYING; }
    uint8_t GetDrawClass() const override;

private:
    void Fell();

    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};
