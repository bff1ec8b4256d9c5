// CObject and run-time classes: class names, schemas, creation by name and the serial macros.
// Each module (library or program) has its own class registry, as each library did: the same
// class name may have a different layout in another library.
#pragma once

#include "afxtypes.h"
#include "afxexcept.h"
#include <vector>

class CObject;
class CArchive;

#define VERSIONABLE_SCHEMA (0x80000000u)

struct AFX_API CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

// The class registry of one module.
struct AFX_API CClassRegistry {
    std::vector<CRuntimeClass*> classes;
    CRuntimeClass* Find(const char* name) const;
    void Add(CRuntimeClass* c);
};

// Every module gets its own copy of this function's registry: with hidden visibility the inline
// function is not merged across shared objects.
AFX_LOCAL inline CClassRegistry& AfxModuleClassRegistry() {
    static CClassRegistry registry;
    return registry;
}

struct AFX_LOCAL AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* c) { AfxModuleClassRegistry().Add(c); }
};

class AFX_API CObject {
public:
    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}
    virtual void Dump() const {}
    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* c) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(name) (&name::class##name)

#define DECLARE_DYNAMIC(name) \
public: \
    static CRuntimeClass class##name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(name) \
    DECLARE_DYNAMIC(name) \
    static CObject* CreateObject();

#define DECLARE_SERIAL(name) \
    DECLARE_DYNCREATE(name) \
    friend CArchive& operator>>(CArchive& ar, name*& pOb);

#define IMPLEMENT_RUNTIMECLASS_(name, base, schema, pfn) \
    CRuntimeClass name::class##name = {#name, (int)sizeof(name), (UINT)(schema), pfn, RUNTIME_CLASS(base)}; \
    CRuntimeClass* name::GetRuntimeClass() const { return RUNTIME_CLASS(name); }

#define IMPLEMENT_DYNAMIC(name, base) \
    IMPLEMENT_RUNTIMECLASS_(name, base, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(name, base) \
    CObject* name::CreateObject() { return new name; } \
    IMPLEMENT_RUNTIMECLASS_(name, base, 0xFFFF, name::CreateObject) \
    static AFX_CLASSINIT _init_##name(RUNTIME_CLASS(name));

#define IMPLEMENT_SERIAL(name, base, schema) \
    CObject* name::CreateObject() { return new name; } \
    IMPLEMENT_RUNTIMECLASS_(name, base, schema, name::CreateObject) \
    static AFX_CLASSINIT _init_##name(RUNTIME_CLASS(name)); \
    CArchive& operator>>(CArchive& ar, name*& pOb) { \
        pOb = static_cast<name*>(ar.ReadObject(RUNTIME_CLASS(name))); \
        return ar; \
    }

template <class T>
T* DYNAMIC_DOWNCAST_(CObject* p, const CRuntimeClass* c) {
    return (p && p->IsKindOf(c)) ? static_cast<T*>(p) : nullptr;
}
#define DYNAMIC_DOWNCAST(name, p) DYNAMIC_DOWNCAST_<name>((p), RUNTIME_CLASS(name))
#define STATIC_DOWNCAST(name, p) static_cast<name*>(p)
