// Break apart at the selected node of the object the reshaping tool edits: a closed shape opens
// there, an open one is cut in two there. The pieces, of the object's own class, take its place in
// the object list and the stitch chain; one undo step.
#include <new>
#include <stdexcept>
#include <vector>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "primitives/close_curve.h"
#include "primitives/curve_base.h"
#include "primitives/manual_run.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "primitives/open_curve.h"
#include "primitives/run_object.h"
#include "records/node_editing.h"

namespace {

enum {
    TYPE_CENTRE_INPUT = 12,
    TYPE_RUN = 14,
    TYPE_MANUAL = 15,
    TYPE_OPEN_CURVE = 25,
    TYPE_CLOSED_CURVE = 26,
};

constexpr int POLYLINE_SHAPE = 55;
// A marker stitch holds an object ID in 16 bits.
constexpr int MAX_MARKER_ID = 0xFFFF;

void Connect(CNrvLink* l, CNrvPrimitive* a, CNrvPrimitive* b)
{
    l->SetPrevObject(a);
    l->SetNextObject(b);
    if (a) a->SetOutLink(l);
    if (b) b->SetInLink(l);
}

bool IsAnchor(const CTPoint& p) { return p.nType != TPOINT_CONTROL && p.nType != TPOINT_QCONTROL; }

int CountAnchors(const CList<CTPoint, CTPoint>& pts)
{
    int n = 0;
    for (POSITION p = pts.GetHeadPosition(); p;)
        if (IsAnchor(pts.GetNext(p))) ++n;
    return n;
}

// Only the first selected node counts: the splitters would cut at every selected point.
void KeepFirstSelectedNode(CList<CTPoint, CTPoint>& pts)
{
    bool seen = false;
    for (POSITION p = pts.GetHeadPosition(); p;) {
        CTPoint& pt = pts.GetNext(p);
        if (pt.bSelect != 1) continue;
        if (!seen && IsAnchor(pt)) seen = true;
        else pt.bSelect = 0;
    }
}

// One piece of obj's class along part; null for a class that does not break.
CNrvPrimitive* MakePiece(CNrvStyle* s, CNrvPrimitive* obj, CList<CTPoint, CTPoint>& part, bool fromClosed)
{
    CNrvPrimitive* n = nullptr;
    switch (obj->GetObjectType()) {
    case TYPE_RUN: {
        auto* r = dynamic_cast<CNrvPRun*>(obj);
        if (!r) return nullptr;
        n = new CNrvPRun(s, part, r->GetRunKind(), 0);
        CStitchOutlineType outline;
        obj->GetOutlineType(outline);
        n->SetOutlineType(outline);
        break;
    }
    case TYPE_CENTRE_INPUT: {
        n = new CNrvPCentric(s, part, 0);
        CStitchFillType fill;
        obj->GetFillType(fill);
        n->SetFillType(fill);
        break;
    }
    case TYPE_MANUAL: {
        auto* m = dynamic_cast<CNrvPManualRun*>(obj);
        if (fromClosed || !m) return nullptr;
        n = new CNrvPManualRun(s, part, m->GetRunKind());
        break;
    }
    case TYPE_CLOSED_CURVE:
    case TYPE_OPEN_CURVE: {
        auto* c = dynamic_cast<CNrvPCurve*>(obj);
        if (!c || fromClosed != (obj->GetObjectType() == TYPE_CLOSED_CURVE)) return nullptr;
        n = new CNrvPOpenCurve(s, part, fromClosed ? POLYLINE_SHAPE : c->GetShapeCode());
        CVectorPara vp;
        obj->GetVectorPara(vp);
        n->SetVectorPara(vp);
        break;
    }
    default:
        return nullptr;
    }
    n->SetColorIndex(obj->GetColorIndex());
    return n;
}

}  // namespace

RECT& CNrvStyle::BreakApartAtNode(RECT& out, CNrvPrimitive* obj)
{
    out = RECT{0, 0, 0, 0};
    if (!obj || !HasObject(obj) || obj->HasEmbeddedObjects()) return out;
    const bool embroidery = obj->GetKind() == PRIM_KIND_EMBROIDERY;
    if (!embroidery && obj->GetKind() != PRIM_KIND_VECTOR) return out;

    CList<CTPoint, CTPoint> pts;
    int closed = 0;
    obj->GetControlPoints(pts, closed);
    if (!g_CanEditSelectedNode(pts, closed)) return out;
    KeepFirstSelectedNode(pts);
    std::vector<CList<CTPoint, CTPoint>> parts(closed ? 1 : 2);
    if (closed) g_OpenPathAtSelectedNode(pts, parts[0]);
    else g_SplitPathAtSelectedNode(pts, parts[0], parts[1]);
    for (auto& part : parts)
        if (CountAnchors(part) < 2) return out;

    // The chain around the object, as the removal will leave it.
    CNrvLink* in = obj->GetInLink();
    CNrvLink* outLink = obj->GetOutLink();
    CNrvPrimitive* P = in ? in->GetPrevObject() : nullptr;
    CNrvPrimitive* F = outLink ? outLink->GetNextObject() : nullptr;
    const bool chained = embroidery && obj->IsGenerated() && (in || outLink);
    const bool embedded = chained && obj->IsEmbedded();
    CNrvPrimitive* host = embedded ? FindObject(obj->GetHostNumber()) : nullptr;
    if (embedded && !host) return out;
    // A piece that starts a side chain is named by the host's marker word, which holds 16 bits;
    // so is a successor that takes the marker over during the removal.
    if (embedded && !P && (m_nLastObjectId + 1 > MAX_MARKER_ID || (F && F->GetNumber() > MAX_MARKER_ID)))
        return out;

    std::vector<CNrvPrimitive*> pieces;
    try {
        for (auto& part : parts) {
            CNrvPrimitive* n = MakePiece(this, obj, part, closed != 0);
            if (!n) break;
            pieces.push_back(n);
            if (chained) n->GenerateStitches();
        }
    } catch (CException* e) {
        e->Delete();
    } catch (const std::exception&) {
    }
    if (pieces.size() != parts.size()) {
        for (CNrvPrimitive* n : pieces) delete n;
        return out;
    }
    for (CNrvPrimitive* n : pieces) {
        n->SetNumber(NextObjectId());
        // An object with its stitches off breaks into pieces with theirs off, outside the chain.
        if (embroidery && !chained) {
            n->SetGenerated(0);
            n->RemoveAllStitches();
        }
    }
    CNrvPrimitive* N1 = pieces.front();
    CNrvPrimitive* E = pieces.back();

    obj->GetFullBounds(out);
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* removed = new UNREDO_ATOM;
    removed->nKind = UNDO_ATOM_REMOVED;
    CollectStitchedObjectInfo(removed->listInfo);
    GetVectorObjectIds(removed->listVectorIds);
    removed->listObject.AddTail(obj);

    POSITION restore = nullptr;
    if (!embroidery) {
        RemoveObjectFromList(obj);
        removed->bVectorRemoved = 1;
        item->listAtom.AddHead(removed);
    } else {
        CNrvPrimitive* cursorObj = GetCursorObject();
        if (cursorObj && cursorObj != obj) restore = m_StitchCursor.pos;
        const int hostIndex = obj->GetHostStitchIndex();
        const CTPoint anchor = obj->GetEmbedAnchor();
        RemoveObject(obj);
        item->listAtom.AddHead(removed);

        if (chained) {
            std::vector<CNrvLink*> touched;
            if (pieces.size() == 2) touched.push_back(NewLink(N1, E));
            if (embedded) {
                for (CNrvPrimitive* n : pieces) {
                    n->SetEmbedded(1);
                    n->SetHostNumber(host->GetNumber());
                    n->SetHostStitchIndex(hostIndex);
                    n->SetEmbedAnchor(anchor);
                }
            }
            // The host's marker stitch names the first piece.
            auto nameMarker = [&]() -> POSITION {
                POSITION m = host->FindStitchIndex(hostIndex - 1);
                if (m) {
                    CStitchPos st;
                    host->GetStitchAt(st, m);
                    st.nEmbedObject = (WORD)N1->GetNumber();
                    host->SetStitchAt(m, st);
                }
                return m;
            };
            if (P) {
                CNrvLink* l = P->GetOutLink();
                if (l) Connect(l, P, N1);
                else l = NewLink(P, N1);
                touched.push_back(l);
                touched.push_back(NewLink(E, F));
            } else if (F) {
                // The removal gave F the first place (as chain head or at the marker, with the
                // marker's copy kept); the pieces take it back.
                if (embedded) nameMarker();
                else N1->SetFirstInOrder(1);
                F->SetFirstInOrder(0);
                touched.push_back(NewLink(nullptr, N1));
                CNrvLink* l = F->GetInLink();
                if (l) Connect(l, E, F);
                else l = NewLink(E, F);
                touched.push_back(l);
            } else {
                if (embedded) {
                    // The removal turned the marker into a plain stitch and dropped its copy.
                    if (POSITION m = nameMarker()) {
                        CStitchPosList& list = host->GetStitch()->m_listStitch;
                        CStitchPos st = list.GetAt(m);
                        st.bLast = 1;
                        list.SetAt(m, st);
                        CStitchPos resume = st;
                        resume.nEmbedObject = 0;
                        resume.bLast = 0;
                        resume.bFirst = 1;
                        list.InsertAfter(m, resume);
                    }
                    host->SetHasEmbeddedObjects(1);
                    host->UpdateEmbedIndices();
                } else {
                    N1->SetFirstInOrder(1);
                }
                touched.push_back(NewLink(nullptr, N1));
                touched.push_back(NewLink(E, nullptr));
            }
            for (CNrvLink* l : touched) l->Regenerate();
        }
    }

    auto* added = new UNREDO_ATOM;
    added->nKind = UNDO_ATOM_ADDED;
    for (CNrvPrimitive* n : pieces) {
        n->SetSelected(1);
        n->RecalcBounds();
        m_listObject.AddTail(n);
        added->listObject.AddTail(n);
    }
    item->listAtom.AddHead(added);
    PushUndo(30, item);
    if (embroidery) {
        CountAllStitches();
        if (restore) SetStitchCursorToPos(restore);
        else if (chained) SetStitchCursorToObjectEnd(E);
        else LocateCursorStitch(m_nStitchTotal);
    }
    return out;
}
