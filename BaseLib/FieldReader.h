#pragma once
// Loads a record by walking the same field description that CFieldWriter
// stores (see there). Numbers are read with the typed readers of the
// persistence streams, so a byte field is read as a 16-bit number and
// keeps its low 8 bits; a failed read throws CPersistence::SerialError.
// A version outside the record's range, a wrong tag or a value a rule
// refuses throws CKZInvalidMapException.

#include <cstdint>
#include <istream>
#include <memory>
#include <type_traits>
#include <utility>

#include "BaseLib/FieldRule.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/Persistence.h"

class CFieldReader
{
public:
    static constexpr bool LOADING = true;

    explicit CFieldReader(std::istream& stream) : m_Stream(stream) {}

    std::istream& GetStream() { return m_Stream; }
    uint32_t GetVersion() const { return m_uVersion; }

    // Reads the record's version and accepts oldest..current; the fields
    // that follow are read as that version stores them.
    template <typename T>
    void Version(T current)
    {
        Version(current, current);
    }
    template <typename T>
    void Version(T current, T oldest)
    {
        const T version = Get<T>();
        if (version < oldest || version > current)
            throw CKZInvalidMapException();
        m_uVersion = uint32_t(version);
    }
    void Tag(uint32_t tag)
    {
        if (ReadUInt32(m_Stream) != tag)
            throw CKZInvalidMapException();
    }

    template <typename T>
    void Field(T& value, const SFieldRule& rule = FIELD)
    {
        value = Read<T>(rule);
    }
    template <typename TStored, typename T>
    void FieldAs(T& value, const SFieldRule& rule = FIELD)
    {
        value = static_cast<T>(Read<TStored>(rule));
    }
    // A persistent object: created by its stored class id, which must be
    // the expected class or one derived from it.
    template <typename TObject>
    void Object(TObject& object)
    {
        const std::unique_ptr<CPersistence> loaded = CPersistence::CreateFromStream(m_Stream);
        const auto* typed = dynamic_cast<const TObject*>(loaded.get());
        if (!typed)
            throw CKZInvalidMapException();
        object = *typed;
    }
    // Replaces the container's elements by the stored ones. The count is
    // checked by its rule; elements are added one by one as they are read,
    // so a damaged count cannot make the reader allocate ahead.
    template <typename TCount = uint32_t, typename TContainer, typename TElement>
    void Sequence(TContainer& container, const SFieldRule& countRule, TElement&& element)
    {
        const TCount count = Read<TCount>(countRule);
        container.clear();
        for (TCount i = 0; i < count; ++i)
        {
            typename TContainer::value_type value{};
            element(*this, value);
            container.push_back(std::move(value));
        }
    }
    void CheckRead(bool condition)
    {
        if (!condition)
            throw CKZInvalidMapException();
    }

    // One value as a field of the given rule would read it.
    template <typename T>
    T Read(const SFieldRule& rule = FIELD)
    {
        if (!rule.IsStoredIn(m_uVersion))
            return static_cast<T>(rule.m_iDefault);
        const T value = Get<T>();
        if (rule.Admits(int64_t(value)))
            return value;
        if (rule.m_bOutsideReadsAsDefault)
            return static_cast<T>(rule.m_iDefault);
        throw CKZInvalidMapException();
    }

private:
    template <typename T>
    T Get()
    {
        if constexpr (std::is_same_v<T, bool>)
            return ReadBool(m_Stream);
        else if constexpr (std::is_same_v<T, int8_t>)
            return ReadInt8(m_Stream);
        else if constexpr (std::is_same_v<T, uint8_t>)
            return ReadUInt8(m_Stream);
        else if constexpr (std::is_same_v<T, int16_t>)
            return ReadInt16(m_Stream);
        else if constexpr (std::is_same_v<T, uint16_t>)
            return ReadUInt16(m_Stream);
        else if constexpr (std::is_same_v<T, int32_t>)
            return ReadInt32(m_Stream);
        else
        {
            static_assert(std::is_same_v<T, uint32_t>, "stored fields are 8, 16 or 32 bits wide");
            return ReadUInt32(m_Stream);
        }
    }

    std::istream& m_Stream;
    uint32_t m_uVersion = 0;
};
