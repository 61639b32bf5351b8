/*
 * Gives classes runtime type records: a static CRuntimeClass for each, linked to its base's record
 * and ending at CObject. GetRuntimeClass is virtual and so finds the object's actual class, from
 * which IsKindOf climbs the links. A DECLARE macro in a class body needs the matching IMPLEMENT
 * macro in one source file.
 */
#pragma once
// Runtime class information and dynamic creation: RUNTIME_CLASS(CMyView) names a class that
// the application can create by its description (document templates, user-interface threads).
#include <windows.h>

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();        // null for classes that cannot be created
    CRuntimeClass* (*m_pfnGetBaseClass)();  // null for CObject

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    static CRuntimeClass* GetThisClass();
    virtual CRuntimeClass* GetRuntimeClass() const { return GetThisClass(); }
    BOOL IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

// Leaves the access at public, so members declared after it stay public until the next access
// label.
#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass* GetThisClass(); \
    CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

// The base is linked by function, not by record address, so no order of static initialization
// across source files matters.
#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew) \
    CRuntimeClass* class_name::GetThisClass() \
    { \
        static CRuntimeClass runtimeClass = {#class_name, static_cast<int>(sizeof(class_name)), pfnNew, \
                                             &base_class_name::GetThisClass}; \
        return &runtimeClass; \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new class_name; } \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)
