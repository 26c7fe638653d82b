#pragma once
// Storage for an object that is built and destroyed by explicit calls, at
// library load and unload, and never by the order in which the run-time
// destroys static objects (which would leave the library's pointers to it
// dangling at unload).

#include <new>
#include <utility>

namespace TallowkitLib {

template <typename T>
class TLateObject {
public:
    template <typename... Args>
    T* Create(Args&&... args) {
        m_pObject = new (m_storage) T(std::forward<Args>(args)...);
        return m_pObject;
    }

    void Destroy() {
        if (m_pObject) {
            m_pObject->~T();
            m_pObject = nullptr;
        }
    }

    T* Get() const { return m_pObject; }

private:
    alignas(T) unsigned char m_storage[sizeof(T)] = {};
    T* m_pObject = nullptr;
};

}  // namespace TallowkitLib
