// Archives with the shared record lists: whatever loads must store, and the stored form must load
// back and store to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "afx.h"
#include "common/records.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"

namespace {

struct Loaded {
    CObList objects;
    CList<CTPoint, CTPoint> points;
    CList<CStitchPos, CStitchPos> stitches;
    CString text;

    ~Loaded() {
        // An archive may name one object twice: each is deleted once.
        std::set<CObject*> owned;
        for (POSITION p = objects.GetHeadPosition(); p;) owned.insert(objects.GetNext(p));
        for (CObject* o : owned) delete o;
    }
    // The parts in order; a load stops at the first that fails, keeping what came before.
    void Serialize(CArchive& ar) {
        objects.Serialize(ar);
        points.Serialize(ar);
        stitches.Serialize(ar);
        if (ar.IsStoring()) ar << text;
        else ar >> text;
    }
};

std::vector<BYTE> Store(Loaded& l) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        l.Serialize(ar);
        ar.Close();
    }
    return f.Detach();
}

bool Load(const BYTE* data, size_t size, Loaded& l) {
    CMemFile f(data, (UINT)size);
    CArchive ar(&f, CArchive::load);
    try {
        l.Serialize(ar);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Loaded first;
    Load(data, size, first);
    const std::vector<BYTE> a = Store(first);

    Loaded second;
    if (!Load(a.data(), a.size(), second)) std::abort();  // our own stored form must load
    const std::vector<BYTE> b = Store(second);
    if (a != b) std::abort();
    return 0;
}
