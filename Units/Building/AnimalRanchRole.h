#pragma once
// The role of the animal ranch and the donkey ranch: the worker feeds the
// animals that grow in the building. At the animal ranch the sixth animal
// leaves as one good on the output pile; the donkey ranch lets its third
// donkey out at the flag as a settler. The building shows its animals.

#include <cstdint>
#include <iosfwd>

#include "Units/Building/WorkUpBuildingRole.h"

class CAnimalRanchRole : public CWorkUpBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CAnimalRanchRole";
    static constexpr uint32_t RANCH_VERSION = 1;
    static constexpr int KIND = 3;
    static constexpr int ANIMAL_RANCH = 12;
    static constexpr int DONKEY_RANCH = 13;
    static constexpr int MOST_ANIMALS = 6;
    static constexpr int MOST_DONKEYS = 3;
    static constexpr int SETTLER_DONKEY = 60;
    // A draw above this adds an animal at the animal ranch; one below the
    // other adds or lets out a donkey.
    static constexpr uint32_t ANIMAL_GROWS_ABOVE = 0x3AE1;
    static constexpr uint32_t DONKEY_BELOW = 0x4000;
    static uint32_t s_uClassID;

    CAnimalRanchRole() = default;
    explicit CAnimalRanchRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void Init(CBuilding& building) override;
    void OnRemove(CBuilding& building) override;
    int GetRoleKind() const override { return KIND; }

    int GetAnimals() const { return m_byAnimals; }

private:
    void ShowAnimals(const CBuilding& building);
    void FeedAnimals(CBuilding& building);
    void FeedDonkeys(CBuilding& building);

    uint8_t m_byAnimals = 0;
};
