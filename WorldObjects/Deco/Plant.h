#pragma once
// A field plant (vines, grain, agave): grows as an own instance through
// stages 0 to 2 and becomes the shared ripe plant of its type (stage 3);
// an own copy withers (stages 4, 5) frame by frame and deletes itself.

#include "WorldObjects/Deco/StagedDecoObject.h"

class CFieldReader;

class CPlant : public CStagedDecoObject
{
public:
    static constexpr const char* CLASS_NAME = "CPlant";
    static uint32_t s_uClassID;
    static constexpr uint32_t VERSION = 1;
    static constexpr int LAST_STAGE = 5;
    static constexpr int GROWTH_STEPS = 30;
    static constexpr int WITHER_STEPS = 30;

    CPlant(int id, int x, int y, int type, int stage, int goodType);
    // An own ripe copy of a shared plant at (x, y).
    CPlant(const CPlant& shared, int id, int x, int y);
    explicit CPlant(std::istream& stream);
    // Reads this class's part of a stored record without building an object.
    static void CheckStored(CFieldReader& reader);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void Heal(int) override {}
    void Damage(int) override {}
    // Starts withering: the stage goes up by the amount.
    void ApplyWork(int amount) override;
    int GetGoodType() const override { return m_byGoodType; }
    void LogicUpdate() override;

    // The growth delay of a plant marked by the faster-crops spell.
    static int GetFasterCropsDelay();

protected:
    bool IsFrameStepped() const override { return m_byStage > GROWN; }

private:
    uint8_t m_byGoodType = 0;
    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};
