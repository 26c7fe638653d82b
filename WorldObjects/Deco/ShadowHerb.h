#pragma once
// The shadow herb of the Dark Tribe: an own instance that sprouts, spreads
// dark land around itself twice and then deletes itself.

#include "WorldObjects/Deco/StagedDecoObject.h"

class CFieldReader;

class CShadowHerb : public CStagedDecoObject
{
public:
    static constexpr const char* CLASS_NAME = "CShadowHerb";
    static uint32_t s_uClassID;
    static constexpr uint32_t VERSION = 1;

    CShadowHerb(int id, int x, int y, int type);
    explicit CShadowHerb(std::istream& stream);
    // Reads this class's part of a stored record without building an object.
    static void CheckStored(CFieldReader& reader);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void Heal(int) override {}
    void Damage(int) override {}
    void LogicUpdate() override;
    int GetConvertedType(bool) const override { return m_byType; }


protected:
    bool IsFrameStepped() const override { return m_byStage == 1 || m_byStage == 2; }

private:
    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};
