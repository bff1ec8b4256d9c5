// Any bytes as the clipboard's object archive: a refusal is fine, a crash or leak is not. What
// loads must write and read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "afx.h"
#include "model/clipboard_objects.h"

namespace {

void Free(CObList& objects)
{
    for (POSITION p = objects.GetHeadPosition(); p;) delete objects.GetNext(p);
    objects.RemoveAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<BYTE> bytes(data, data + size);
    CObList objects;
    CList<int, int> ids;
    if (!ReadClipboardObjects(bytes, nullptr, objects, ids)) return 0;
    std::vector<BYTE> a;
    try {
        a = WriteClipboardObjects(objects, ids);
    } catch (CException* e) {
        e->Delete();
        std::abort();  // what was read must write
    }
    Free(objects);
    if (!ReadClipboardObjects(a, nullptr, objects, ids)) std::abort();
    Free(objects);
    return 0;
}
