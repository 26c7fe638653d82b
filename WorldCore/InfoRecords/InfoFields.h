#pragma once
// Walks the fields of a published record in their order, for one of three
// purposes: clearing them, counting their bytes, or writing them one after
// the other, little-endian and without gaps (the record's contents as the
// recorder and the layout checks see them).

#include <cstddef>
#include <cstdint>
#include <vector>

class CInfoFields
{
public:
    enum class EMode : uint8_t
    {
        CLEAR,
        SIZE,
        WRITE,
    };

    explicit CInfoFields(EMode mode, std::vector<uint8_t>* out = nullptr) : m_eMode(mode), m_pOut(out) {}

    void operator()(uint8_t& value);
    void operator()(int8_t& value);
    void operator()(int32_t& value);
    template <class T, size_t N>
    void operator()(T (&values)[N])
    {
        for (T& value : values)
            (*this)(value);
    }
    // An entry of several fields.
    template <class T>
        requires requires(T& entry, CInfoFields& fields) { entry.VisitFields(fields); }
    void operator()(T& entry)
    {
        entry.VisitFields(*this);
    }

    int GetSize() const { return m_iSize; }

private:
    void Unsigned(uint32_t& value, int bytes);

    EMode m_eMode;
    std::vector<uint8_t>* m_pOut;
    int m_iSize = 0;
};
