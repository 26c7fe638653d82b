#pragma once
// A process-wide object built at its first use and never destroyed, so it
// serves static constructors and destructors of every module in any order.

#include <new>
#include <utility>

namespace ksos {

template <typename T>
class TNeverDestroyed {
public:
    template <typename... Args>
    explicit TNeverDestroyed(Args&&... args) {
        new (m_storage) T(std::forward<Args>(args)...);
    }
    TNeverDestroyed(const TNeverDestroyed&) = delete;
    TNeverDestroyed& operator=(const TNeverDestroyed&) = delete;

    T& Get() { return *std::launder(reinterpret_cast<T*>(m_storage)); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};

}  // namespace ksos
