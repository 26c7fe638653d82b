#pragma once
// The class frame every settler role is written in: its persistent class
// id and its role kind, and its stored form, the part of the base it works
// on (ISettlerRole's, or a base's that stores more) followed by the role's
// version and its own fields. A role names its `KIND` and
// `VERSION` (and `OLDEST_VERSION` when it reads older stored forms), lists
// its fields once in a static template `Fields(self, visitor)` that serves
// both directions (the visitor's stream takes what is not a plain field),
// and reads them in its loading constructor with LoadOwnFields.

#include <cstdint>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "Units/Settler/SettlerRole.h"

template <class TRole, class TBase>
class TPersistentRole : public TBase
{
public:
    inline static uint32_t s_uClassID = CPersistence::NO_CLASS_ID;

    uint32_t GetClassID() const override { return s_uClassID; }
    int GetRoleType() const override { return TRole::KIND; }

    void Store(std::ostream& stream) const override
    {
        TBase::Store(stream);
        CFieldWriter writer(stream);
        writer.Version(TRole::VERSION);
        TRole::Fields(static_cast<const TRole&>(*this), writer);
    }

protected:
    TPersistentRole() = default;
    explicit TPersistentRole(std::istream& stream) : TBase(stream) {}

    // Called by the role's loading constructor: the role's own members
    // exist only once the bases are built.
    void LoadOwnFields(std::istream& stream)
    {
        CFieldReader reader(stream);
        reader.Version(TRole::VERSION, OldestVersion());
        TRole::Fields(static_cast<TRole&>(*this), reader);
    }

private:
    static constexpr uint32_t OldestVersion()
    {
        if constexpr (requires { TRole::OLDEST_VERSION; })
            return TRole::OLDEST_VERSION;
        else
            return TRole::VERSION;
    }
};
