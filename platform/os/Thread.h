#pragma once
// Threads: the thread id, the per-thread last-error code, a critical
// section and interlocked counters.

#include <atomic>
#include <cstdint>
#include <mutex>

namespace ksos {

uint32_t CurrentThreadId();

// The calling thread's last-error code (errno here).
int LastError();
void SetLastError(int code);

// Keeps the last-error code of its creation and puts it back when it goes.
class CKeepLastError {
public:
    CKeepLastError() : m_iCode(LastError()) {}
    CKeepLastError(const CKeepLastError&) = delete;
    CKeepLastError& operator=(const CKeepLastError&) = delete;
    ~CKeepLastError() { SetLastError(m_iCode); }

private:
    int m_iCode;
};

// A lock the owning thread may enter again.
class CCriticalSection {
public:
    void Enter() { m_mutex.lock(); }
    bool TryEnter() { return m_mutex.try_lock(); }
    void Leave() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

class CCriticalSectionLock {
public:
    explicit CCriticalSectionLock(CCriticalSection& section) : m_section(section) { m_section.Enter(); }
    CCriticalSectionLock(const CCriticalSectionLock&) = delete;
    CCriticalSectionLock& operator=(const CCriticalSectionLock&) = delete;
    ~CCriticalSectionLock() { m_section.Leave(); }

private:
    CCriticalSection& m_section;
};

// A 32-bit counter changed atomically; Increment and Decrement return the
// new value.
class CInterlockedCounter {
public:
    explicit CInterlockedCounter(int32_t start = 0) : m_value(start) {}
    int32_t Increment() { return m_value.fetch_add(1) + 1; }
    int32_t Decrement() { return m_value.fetch_sub(1) - 1; }
    int32_t Exchange(int32_t value) { return m_value.exchange(value); }
    int32_t Get() const { return m_value.load(); }

private:
    std::atomic<int32_t> m_value;
};

}  // namespace ksos
