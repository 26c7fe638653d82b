// Little-endian writing and bounds-checked reading of the planner's stored
// state. A reader that runs short or meets a bad value stays failed, and
// every later read answers 0.
#pragma once

#include <cstdint>
#include <vector>

class CByteWriter {
public:
    void U8(uint8_t nValue) { m_bytes.push_back(nValue); }
    void U32(uint32_t nValue) {
        for (int32_t i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(nValue >> (8 * i)));
    }
    void I32(int32_t nValue) { U32(static_cast<uint32_t>(nValue)); }
    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

class CByteReader {
public:
    CByteReader(const uint8_t* pBytes, int32_t nSize) : m_pBytes(pBytes), m_nSize(pBytes && nSize > 0 ? nSize : 0) {}

    uint8_t U8() {
        if (!Need(1)) return 0;
        return m_pBytes[m_nAt++];
    }
    uint32_t U32() {
        if (!Need(4)) return 0;
        uint32_t nValue = 0;
        for (int32_t i = 0; i < 4; ++i) nValue |= static_cast<uint32_t>(m_pBytes[m_nAt++]) << (8 * i);
        return nValue;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // A count of records of nRecordSize bytes each that the rest can hold.
    int32_t Count(int32_t nRecordSize) {
        const int32_t nCount = I32();
        if (nCount < 0 || nCount > Remaining() / nRecordSize) Fail();
        return m_bFailed ? 0 : nCount;
    }
    void Expect(uint32_t nValue) {
        if (U32() != nValue) Fail();
    }
    void Fail() { m_bFailed = true; }
    bool Failed() const { return m_bFailed; }
    bool AtEnd() const { return m_nAt == m_nSize; }
    int32_t Remaining() const { return m_nSize - m_nAt; }

private:
    bool Need(int32_t nBytes) {
        if (m_bFailed || Remaining() < nBytes) m_bFailed = true;
        return !m_bFailed;
    }

    const uint8_t* m_pBytes;
    int32_t m_nSize;
    int32_t m_nAt = 0;
    bool m_bFailed = false;
};
