/*
 * Holds the run-time class data that lets CArchive name a class in a stream and build its objects
 * again on loading. CClassRegistry finds a class by name, CreateObject makes the instance, and
 * IsDerivedFrom follows the m_pBaseClass chain to check its type.
 */
#include "afxobj.h"
#include "afxarchive.h"

#include <cstring>

CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }
CObject::~CObject() = default;
void CObject::Serialize(CArchive&) {}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
BOOL CObject::IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass()->IsDerivedFrom(c); }

CObject* CRuntimeClass::CreateObject() const {
    // A class without a factory yields null, which ReadObject reports as badClass.
    if (!m_pfnCreateObject) return nullptr;
    return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    if (!base) return FALSE;
    // Another module's build of the same class has its own run-time class: the name decides.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base || std::strcmp(c->m_lpszClassName, base->m_lpszClassName) == 0) return TRUE;
    return FALSE;
}

CRuntimeClass* CClassRegistry::Find(const char* name) const {
    for (CRuntimeClass* c : classes)
        if (std::strcmp(c->m_lpszClassName, name) == 0) return c;
    return nullptr;
}

void CClassRegistry::Add(CRuntimeClass* c) {
    // The first class added under a name wins; a later one is ignored.
    if (!Find(c->m_lpszClassName)) classes.push_back(c);
}
