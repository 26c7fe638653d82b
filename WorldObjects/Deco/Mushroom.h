#pragma once
// A mushroom of the Dark Tribe: grows as an own instance (stages 0 to 2)
// into the shared ripe mushroom of its type (stage 3); once harvested
// (stage 4) it fades frame by frame and deletes itself.

#include "WorldObjects/Deco/StagedDecoObject.h"

class CFieldReader;

class CMushroom : public CStagedDecoObject
{
public:
    static constexpr const char* CLASS_NAME = "CMushroom";
    static uint32_t s_uClassID;
    static constexpr uint32_t VERSION = 1;
    static constexpr int HARVESTED = 4;
    static constexpr int STEPS = 5;

    CMushroom(int id, int x, int y, int type, int stage);
    CMushroom(const CMushroom& shared, int id, int x, int y);
    explicit CMushroom(std::istream& stream);
    // Reads this class's part of a stored record without building an object.
    static void CheckStored(CFieldReader& reader);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void Heal(int) override {}
    // The harvest.
    void Damage(int amount) override;
    void LogicUpdate() override;


protected:
    bool IsFrameStepped() const override { return m_byStage == HARVESTED; }

private:
    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};
