#pragma once
// The exit-time destruction list: singletons register a destructor object
// with an order value, and the shell destroys them once at shutdown,
// highest order value first.

#include <cstdint>
#include <vector>

class CDestructor
{
public:
    // Enters the object into the destruction list, which owns it from then
    // on; create destructors with new.
    explicit CDestructor(int32_t iOrder);
    virtual ~CDestructor() = default;
    CDestructor(const CDestructor&) = delete;
    CDestructor& operator=(const CDestructor&) = delete;

    virtual void Destroy() = 0;
    int32_t GetOrder() const { return m_iOrder; }

private:
    int32_t m_iOrder;
};

// The process-wide owner of one singleton: deletes it at process exit
// unless a destructor of the list has done so first.
template <typename T>
struct TSingletonOwner
{
    bool bOwns = false;
    T* pInstance = nullptr;

    TSingletonOwner() = default;
    TSingletonOwner(const TSingletonOwner&) = delete;
    TSingletonOwner& operator=(const TSingletonOwner&) = delete;

    void Adopt(T* p)
    {
        Release();
        pInstance = p;
        bOwns = p != nullptr;
    }
    void Release()
    {
        if (bOwns)
            delete pInstance;
        pInstance = nullptr;
        bOwns = false;
    }
    ~TSingletonOwner() { Release(); }
};

// Destroys the singleton of one owner record.
template <typename T>
class TDestructor : public CDestructor
{
public:
    TDestructor(int32_t iOrder, TSingletonOwner<T>& owner) : CDestructor(iOrder), m_owner(owner) {}
    void Destroy() override { m_owner.Release(); }

private:
    TSingletonOwner<T>& m_owner;
};

std::vector<CDestructor*>& GetDestructorList();
// Sorts the list by order value, highest first, and destroys each
// singleton in that order. The destructor objects stay in the list.
void RunDestructors();
