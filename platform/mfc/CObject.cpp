/*
 * Walks the chain of runtime class records to test descent; a class counts as derived from itself,
 * and a null base matches nothing.
 */
#include "platform/mfc/CObject.h"

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr) {
        if (c == base) return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CObject::GetThisClass()
{
    static CRuntimeClass runtimeClass = {"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};
    return &runtimeClass;
}
