#pragma once
// Stores a record by walking its field description. A stored record lists
// its fields once, in a template walked by this writer and by CFieldReader:
//
//     template <class TSelf, class TVisitor>
//     static void Fields(TSelf& self, TVisitor& v)
//     {
//         v.Version(VERSION);
//         v.Field(self.m_byFrame);
//         v.Field(self.m_iState, FIELD.InRange(0, 9));
//         v.Field(self.m_iLater, FIELD.Since(2, -1));
//     }
//
// Storing passes a const self, so the writer only ever sees const fields.
// The text form is that of the persistence streams: every number in
// decimal between two blanks.

#include <cstdint>
#include <ostream>
#include <type_traits>

#include "BaseLib/FieldRule.h"
#include "BaseLib/PersistStream.h"

class CFieldWriter
{
public:
    static constexpr bool LOADING = false;

    explicit CFieldWriter(std::ostream& stream) : m_Stream(stream) {}

    std::ostream& GetStream() { return m_Stream; }
    uint32_t GetVersion() const { return m_uVersion; }

    // Writes the record's version; the fields that follow are written as
    // this version stores them.
    template <typename T>
    void Version(T current, T = T())
    {
        Put(current);
        m_uVersion = uint32_t(current);
    }
    void Tag(uint32_t tag) { WriteUInt32(m_Stream, tag); }

    template <typename T>
    void Field(const T& value, const SFieldRule& rule = FIELD)
    {
        if (rule.IsStoredIn(m_uVersion))
            Put(value);
    }
    // A field kept in a member of another type than it is stored as.
    template <typename TStored, typename T>
    void FieldAs(const T& value, const SFieldRule& rule = FIELD)
    {
        if (rule.IsStoredIn(m_uVersion))
            Put(static_cast<TStored>(value));
    }
    // A persistent object with its own class id and store.
    template <typename TObject>
    void Object(const TObject& object)
    {
        object.Store(m_Stream);
    }
    // The element count, then each element through element(visitor, value).
    template <typename TCount = uint32_t, typename TContainer, typename TElement>
    void Sequence(const TContainer& container, const SFieldRule& countRule, TElement&& element)
    {
        Put(static_cast<TCount>(container.size()));
        (void)countRule;
        for (const auto& value : container)
            element(*this, value);
    }
    // A condition across fields that only a reader checks.
    void CheckRead(bool) {}

private:
    template <typename T>
    void Put(T value)
    {
        if constexpr (std::is_same_v<T, bool>)
            WriteBool(m_Stream, value);
        else
            WriteInteger(m_Stream, int64_t(value));
    }

    std::ostream& m_Stream;
    uint32_t m_uVersion = 0;
};
