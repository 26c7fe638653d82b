#pragma once
// A beehive: fills with honey (faster with flowers near), stays ripe until
// the honey is taken or its honey time runs out, then decays and deletes
// itself.

#include "WorldObjects/Deco/StagedDecoObject.h"

class CFieldReader;

class CHive : public CStagedDecoObject
{
public:
    static constexpr const char* CLASS_NAME = "CHive";
    static uint32_t s_uClassID;
    static constexpr uint32_t VERSION = 1;
    static constexpr int32_t HONEY_TIME = 406;
    static constexpr int FILL_STEPS = 20;
    static constexpr int DECAY_STEPS = 20;
    static constexpr uint32_t KEEP_FULL_DRAW = 4096;
    // The flower search: 80 spiral cells from the first cell of ring 2.
    static constexpr int FLOWER_CELLS = 80;

    CHive(int id, int x, int y, int type, int stage);
    explicit CHive(std::istream& stream);
    // Reads this class's part of a stored record without building an object.
    static void CheckStored(CFieldReader& reader);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void Heal(int) override {}
    // Taking the honey.
    void Damage(int amount) override;
    void LogicUpdate() override;

    bool HasFlowerNear() const;
    int32_t GetHoneyTime() const { return m_iHoneyTime; }

protected:
    bool IsFrameStepped() const override { return m_byStage == 5; }

private:
    void Restart();

    int32_t m_iHoneyTime = HONEY_TIME;
    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};
