#pragma once
// Exceptions of the class layer are thrown as heap objects; the handler calls Delete.
#include <windows.h>
#include <wtypes.h>

#include "platform/mfc/CObject.h"

class CException : public CObject {
public:
    virtual void Delete() { delete this; }
};

// A failed internet call: the system's error code and the session's context value.
class CInternetException : public CException {
public:
    CInternetException(DWORD dwError, DWORD_PTR dwContext) : m_dwError(dwError), m_dwContext(dwContext) {}
    DWORD m_dwError;
    DWORD_PTR m_dwContext;
};

// A failed OLE call: its result code.
class COleException : public CException {
public:
    explicit COleException(SCODE sc) : m_sc(sc) {}
    SCODE m_sc;
};

[[noreturn]] inline void AfxThrowOleException(SCODE sc)
{
    throw new COleException(sc);
}
