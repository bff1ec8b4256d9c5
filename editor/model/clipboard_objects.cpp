// Reading and writing the clipboard's object archive. The reader takes only the design-object
// classes and the records they carry, reads every element as a design object, and refuses the
// whole archive on anything a paste could not take safely.
#include "model/clipboard_objects.h"

#include <new>
#include <unordered_map>
#include <unordered_set>

#include "model/design_file.h"
#include "model/nrvstyle.h"
#include "primitives/group.h"
#include "primitives/nrvprimitive.h"

namespace {

void Refuse() { AfxThrowArchiveException(CArchiveException::badIndex); }

// A group whose member IDs lead back to itself through other groups of the list.
bool GroupReachesItself(const std::unordered_map<int, CNrvPGroup*>& groups, CNrvPGroup* start)
{
    std::unordered_set<int> seen;
    std::vector<int> todo;
    for (POSITION p = start->GetMemberNumbers().GetHeadPosition(); p;) todo.push_back(start->GetMemberNumbers().GetNext(p));
    while (!todo.empty()) {
        const int id = todo.back();
        todo.pop_back();
        if (id == start->GetNumber()) return true;
        if (!seen.insert(id).second) continue;
        auto it = groups.find(id);
        if (it == groups.end()) continue;
        CList<int, int>& next = it->second->GetMemberNumbers();
        for (POSITION p = next.GetHeadPosition(); p;) todo.push_back(next.GetNext(p));
    }
    return false;
}

void Check(const CObList& objects, const CList<int, int>& ids)
{
    std::unordered_set<int> numbers;
    std::unordered_map<int, CNrvPGroup*> groups;
    for (POSITION p = objects.GetHeadPosition(); p;) {
        auto* o = static_cast<CNrvPrimitive*>(objects.GetNext(p));
        if (o->GetNumber() < 1 || !numbers.insert(o->GetNumber()).second) Refuse();
        if (o->GetColorIndex() < 0 || o->GetColorIndex() > 255) Refuse();
        if (o->GetKind() == PRIM_KIND_GROUP) groups.emplace(o->GetNumber(), static_cast<CNrvPGroup*>(o));
    }
    std::unordered_set<int> listed;
    for (POSITION p = ids.GetHeadPosition(); p;)
        if (!listed.insert(ids.GetNext(p)).second) Refuse();
    for (auto& [id, g] : groups)
        if (GroupReachesItself(groups, g)) Refuse();
}

void DeleteAll(CObList& objects)
{
    for (POSITION p = objects.GetHeadPosition(); p;) delete objects.GetNext(p);
    objects.RemoveAll();
}

}  // namespace

std::vector<BYTE> WriteClipboardObjects(CObList& objects, CList<int, int>& ids)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store, &g_GetDesignClassRegistry(), 0);
    objects.Serialize(ar);
    ids.Serialize(ar);
    ar.Close();
    return f.Detach();
}

bool ReadClipboardObjects(const std::vector<BYTE>& bytes, CNrvStyle* style, CObList& objects, CList<int, int>& ids)
{
    (void)style;
    DeleteAll(objects);
    ids.RemoveAll();
    CObList read;
    try {
        CMemFile f(bytes.data(), (UINT)bytes.size());
        CArchive ar(&f, CArchive::load, &g_GetDesignClassRegistry(), 0);
        // As in a design file, every object has one owner: a second reference to one, nested or
        // not (an object inside itself among them), would be freed twice.
        ar.SetObjectsReadOnce(true);
        const ULONGLONG count = ar.ReadCount();
        if (count > ar.BytesLeft() / 2) Refuse();  // an object takes at least its tag
        std::unordered_set<CObject*> seen;
        for (ULONGLONG i = 0; i < count; ++i) {
            CObject* o = ar.ReadObject(RUNTIME_CLASS(CNrvPrimitive));
            // A second reference to an object already listed would be owned twice.
            // A record carried inside another object is owned there.
            if (!o || !seen.insert(o).second || !g_IsDesignObjectClass(o->GetRuntimeClass())) Refuse();
            read.AddTail(o);
        }
        ids.Serialize(ar);
        if (ar.BytesLeft() != 0) Refuse();
        ar.Close();
        Check(read, ids);
    } catch (CException* e) {
        e->Delete();
        DeleteAll(read);
        ids.RemoveAll();
        return false;
    } catch (const std::bad_alloc&) {
        DeleteAll(read);
        ids.RemoveAll();
        return false;
    }
    objects.AddTail(&read);
    return true;
}
