#pragma once
// Scoped helpers around critical sections and counters.
#include <windows.h>

// One Windows critical section for the lifetime of the object.
class CPvkCriticalSection {
public:
    CPvkCriticalSection() { InitializeCriticalSection(&m_section); }
    ~CPvkCriticalSection() { DeleteCriticalSection(&m_section); }
    CPvkCriticalSection(const CPvkCriticalSection&) = delete;
    CPvkCriticalSection& operator=(const CPvkCriticalSection&) = delete;

    void Lock() { EnterCriticalSection(&m_section); }
    void Unlock() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

// Holds a critical section for one scope.
class CPvkAutoLock {
public:
    explicit CPvkAutoLock(CPvkCriticalSection* section) : m_section(section) { m_section->Lock(); }
    ~CPvkAutoLock() { m_section->Unlock(); }
    CPvkAutoLock(const CPvkAutoLock&) = delete;
    CPvkAutoLock& operator=(const CPvkAutoLock&) = delete;

private:
    CPvkCriticalSection* m_section;
};

// Counts a scope in a shared counter (the socket's count of running requests).
class CPvkAutoCounter {
public:
    explicit CPvkAutoCounter(volatile LONG* counter) : m_counter(counter) { InterlockedIncrement(m_counter); }
    ~CPvkAutoCounter() { InterlockedDecrement(m_counter); }
    CPvkAutoCounter(const CPvkAutoCounter&) = delete;
    CPvkAutoCounter& operator=(const CPvkAutoCounter&) = delete;

private:
    volatile LONG* m_counter;
};
