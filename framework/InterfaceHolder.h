#pragma once
// Holds at most one COM interface pointer and releases it when it goes away.
// Threads: the owner's thread. Ownership: the held reference is the holder's.
#include <unknwn.h>

#include <cstdint>

class CInterfaceHolder {
public:
    CInterfaceHolder() = default;
    CInterfaceHolder(const CInterfaceHolder&) = delete;
    CInterfaceHolder& operator=(const CInterfaceHolder&) = delete;
    virtual ~CInterfaceHolder()
    {
        if (m_interface) m_interface->Release();
        m_interface = nullptr;
        m_words[0] = m_words[1] = m_words[2] = 0;
    }

    // Takes over one reference of the interface.
    void Hold(IUnknown* unknown) { m_interface = unknown; }
    IUnknown* Get() const { return m_interface; }

private:
    IUnknown* m_interface = nullptr;
    uint32_t m_words[4] = {};
};
