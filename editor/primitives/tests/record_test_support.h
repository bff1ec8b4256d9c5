// Storing a design object into bytes and loading it back, for the record tests of object classes.
#pragma once

#include <vector>

#include "afx.h"
#include "primitives/nrvprimitive.h"

namespace record_test {

using Bytes = std::vector<BYTE>;

// The whole record, or only the part every object writes (what comes after it is the class part).
inline Bytes Store(CNrvPrimitive& p, bool basePartOnly = false)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        if (basePartOnly)
            p.CNrvPrimitive::Serialize(ar);
        else
            p.Serialize(ar);
        ar.Close();
    }
    return f.Data();
}

// The archive exception's cause, or -1 when the record loads.
inline int LoadCause(const Bytes& bytes, CNrvPrimitive& p)
{
    CMemFile f(bytes.data(), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    try {
        p.Serialize(ar);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// Framework exceptions are thrown by pointer and freed by their catcher, which EXPECT_THROW does
// not do: Throws<E>(f) runs f, frees what it throws, and tells whether that was an E.
template <class E, class F>
bool Throws(F&& f)
{
    try {
        f();
    } catch (E* e) {
        e->Delete();
        return true;
    } catch (CException* e) {
        e->Delete();
    }
    return false;
}

}  // namespace record_test
