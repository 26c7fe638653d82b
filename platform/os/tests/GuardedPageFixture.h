#pragma once
// Two pages of memory, the second unreadable, so that a read crossing the
// end of the first one faults instead of passing unnoticed.

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

class CGuardedPageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_uPage = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        m_pMemory = static_cast<uint8_t*>(
            ::mmap(nullptr, 2 * m_uPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(m_pMemory, MAP_FAILED);
        ASSERT_EQ(::mprotect(m_pMemory + m_uPage, m_uPage, PROT_NONE), 0);
    }
    void TearDown() override { ::munmap(m_pMemory, 2 * m_uPage); }

    size_t m_uPage = 0;
    uint8_t* m_pMemory = nullptr;
};
