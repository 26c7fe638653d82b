/*
 * Collects destructor objects as their constructors run, then destroys their singletons in sorted
 * order on request.
 */
#include "BaseLib/Destructor.h"

#include <algorithm>
#include <memory>

namespace
{
// Owns the destructor objects until the process exits.
struct SDestructorList
{
    std::vector<CDestructor*> vecDestructors;
    ~SDestructorList()
    {
        for (CDestructor* p : vecDestructors)
            delete p;
    }
};
} // namespace

std::vector<CDestructor*>& GetDestructorList()
{
    // A function-local static exists before its first use, even during static initialisation.
    static SDestructorList s_list;
    return s_list.vecDestructors;
}

CDestructor::CDestructor(int32_t iOrder) : m_iOrder(iOrder)
{
    GetDestructorList().push_back(this);
}

void RunDestructors()
{
    std::vector<CDestructor*>& vecList = GetDestructorList();
    // Equal values keep registration order: 1, 5, 1 runs as 5, first 1, second 1.
    std::stable_sort(vecList.begin(), vecList.end(),
                     [](const CDestructor* a, const CDestructor* b) { return a->GetOrder() > b->GetOrder(); });
    for (CDestructor* p : vecList)
        p->Destroy();
}
