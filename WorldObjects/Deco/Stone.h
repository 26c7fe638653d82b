#pragma once
// A stone: a shared instance per amount left (the entity's health byte,
// 1 to 15 so that it fits the low four bits of the resource byte); a stone
// cutter's own copy gives one stone per work step and is replaced by the
// shared stone of the smaller amount, or deleted with the last one.

#include "WorldObjects/Deco/IDecoObject.h"

class CFieldReader;

class CStone : public IDecoObject
{
public:
    static constexpr const char* CLASS_NAME = "CStone";
    static uint32_t s_uClassID;
    static constexpr uint32_t VERSION = 1;
    static constexpr int MAX_AMOUNT = 15;

    CStone(int id, int x, int y, int type, int amount);
    CStone(const CStone& shared, int id, int x, int y);
    explicit CStone(std::istream& stream);
    // Reads this class's part of a stored record without building an object.
    static void CheckStored(CFieldReader& reader);
    // An own stone clears the resource byte of its cell.
    ~CStone() override;

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    SGfxObjectInfo* GetDrawInfo() override;
    // Stones are taken by work, not by damage.
    void Damage(int) override {}
    void ApplyWork(int amount) override;
    int GetGoodType() const override;
    int GetConvertedType(bool) const override { return m_byType; }

protected:
    uint8_t GetDrawVariant() const override { return m_byHealth; }

private:
    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};
