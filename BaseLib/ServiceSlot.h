#pragma once
// The one way a lower layer of the game reaches a service of a higher one.
// The lower layer declares the service as an abstract interface with a
// named null implementation (a static Null() that answers "nothing there"
// and says so in the trace); the higher layer installs its implementation
// for as long as it exists and removes it when it goes. Callers always get
// a usable object: the installed one, or the null one.
//
//   class IPileService { public: virtual ~IPileService() = default;
//                        virtual int CountPiles() const = 0;
//                        static IPileService& Null(); };
//   TServiceSlot<IPileService>::Get().CountPiles();
//
// Slots are filled by the world's set-up and emptied by its tear-down; a
// test installs a recording implementation through TScopedService.

template <class TInterface>
class TServiceSlot
{
public:
    static TInterface& Get() { return m_pInstalled != nullptr ? *m_pInstalled : TInterface::Null(); }
    static bool IsInstalled() { return m_pInstalled != nullptr; }
    static const TInterface* Installed() { return m_pInstalled; }
    static void Install(TInterface* pService) { m_pInstalled = pService; }
    // Empties the slot only when it still holds pService, so a later
    // installation is not lost by an earlier owner's tear-down.
    static void Remove(const TInterface* pService)
    {
        if (m_pInstalled == pService)
        {
            m_pInstalled = nullptr;
        }
    }

private:
    static inline TInterface* m_pInstalled = nullptr;
};

// Shorthand for the caller's side.
template <class TInterface>
TInterface& Service()
{
    return TServiceSlot<TInterface>::Get();
}

// Installs a service for the lifetime of this object, then puts back what
// the slot held before, unless the slot has been given to another since.
template <class TInterface>
class TScopedService
{
public:
    explicit TScopedService(TInterface* pService)
        : m_pService(pService),
          m_pPrevious(TServiceSlot<TInterface>::IsInstalled() ? &TServiceSlot<TInterface>::Get() : nullptr)
    {
        TServiceSlot<TInterface>::Install(pService);
    }
    ~TScopedService()
    {
        if (TServiceSlot<TInterface>::Installed() == m_pService)
            TServiceSlot<TInterface>::Install(m_pPrevious);
    }
    TScopedService(const TScopedService&) = delete;
    TScopedService& operator=(const TScopedService&) = delete;

private:
    TInterface* m_pService;
    TInterface* m_pPrevious;
};
