// The offset command: new objects that follow the outline of the first selected object at the
// distances of the offset settings, as running stitches, motif runs, centre input, vector curves or
// a tatami complex fill. One undo step; the source stays or, with replace on, leaves the design.
#include <new>
#include <stdexcept>

#include "commands/command_helpers.h"
#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/centric.h"
#include "primitives/close_curve.h"
#include "primitives/complex.h"
#include "primitives/nrvprimitive.h"
#include "primitives/open_curve.h"
#include "primitives/run_object.h"
#include "quorith/arcfit.h"
#include "quorith/bezier.h"
#include "quorith/pointlists.h"
#include "quorith/polylines.h"
#include "records/clipper_outlines.h"
#include "records/path_geometry.h"
#include "zizodiviva/offset.h"

namespace {

using cmdhelp::UniteFullBounds;

constexpr int TYPE_RUN_OBJECT = 14;
constexpr int FILL_KIND_TATAMI = 3;

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// The new object for one offset line; null for a kind the command does not make.
CNrvPrimitive* MakeOffsetObject(CNrvStyle* s, CList<CTPoint, CTPoint>& nodes, int closed, int spiral, int kind)
{
    switch (kind) {
    case 0:
        return new CNrvPRun(s, nodes, 40, closed);
    case 1:
        return new CNrvPRun(s, nodes, 42, closed);
    case 2:
        return new CNrvPCentric(s, nodes, closed);
    case 3:
        return closed ? static_cast<CNrvPrimitive*>(new CNrvPCloseCurve(s, nodes, 60))
                      : static_cast<CNrvPrimitive*>(new CNrvPOpenCurve(s, nodes, 55));
    case 4:
        if (closed && !spiral) {
            auto* line = new CComplexline;
            line->m_bClosed = 1;
            line->m_bHole = 0;
            line->m_listPoint.AddTail(&nodes);
            line->RecalcBoundRect();
            CObList lines;
            lines.AddTail(line);
            auto* c = new CNrvPComplex(s, lines, 1);
            CStitchFillType fill = s->m_DefFillType;
            fill.m_nStitchType = FILL_KIND_TATAMI;
            c->SetFillType(fill);
            return c;
        }
        return new CNrvPRun(s, nodes, 45, closed);
    case 5:
        return new CNrvPRun(s, nodes, 45, closed);
    default:
        return nullptr;
    }
}

}  // namespace

RECT CNrvStyle::OffsetSelectedObject(RECT& out)
{
    out = RECT{0, 0, 0, 0};
    CNrvPrimitive* src = nullptr;
    for (POSITION p = m_listObject.GetHeadPosition(); p && !src;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o && o->IsSelected() && o->IsTopLevel() && o->IsVisible() && !o->IsLocked() &&
            o->GetKind() != PRIM_KIND_GROUP)
            src = o;
    }
    if (!src) return out;
    CList<CTPoint, CTPoint> ctrl;
    int closed = 0;
    src->GetControlPoints(ctrl, closed);
    UniteFullBounds(out, src);
    if (ctrl.IsEmpty()) return out;

    const COffsetPara para = g_OffsetPara;
    const int spiral = para.m_bSprial ? 1 : 0;
    if (para.m_nType < 0 || para.m_nType > 5) return out;
    if (para.m_nType == 5 && (!closed || spiral)) return out;
    const bool keepStart = src->GetObjectType() == TYPE_RUN_OBJECT;
    CTPoint start;
    if (keepStart) src->GetStartPoint(start);

    CList<CTPoint, CTPoint> flat;
    CComplexlineList lines;
    m_pSink->BeginWaitCursor();
    int direction = 0;
    bool done = true;
    try {
        g_TBCurveToLine(ctrl, flat, closed);
        direction = g_GetDirectionOfPolygon(flat);
        if (closed && !spiral) g_OffsetPrimitiveClipper(flat, para, lines);
        else done = g_OffsetPrimitive(flat, closed, para, lines);
    } catch (CException* e) {
        e->Delete();
    } catch (const std::exception&) {
    }
    if (lines.IsEmpty()) {
        m_pSink->EndWaitCursor();
        // An offset that ran out of work says so rather than leaving the user with nothing.
        if (!done) m_pSink->MessageBox(IDS_OFFSET_TOO_COMPLEX);
        return out;
    }

    // The cursor goes back to where it stood when that was inside another object. A link's stitches
    // are rebuilt by the insertion, so a place on a link is not kept.
    POSITION restore = nullptr;
    if (m_StitchCursor.pOwner && !m_StitchCursor.bOwnerIsLink && m_StitchCursor.pOwner != src &&
        m_nCursorStitch < m_nStitchTotal)
        restore = m_StitchCursor.pos;

    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    src->SetSelected(0);
    // An embroidery source in the chain anchors the new objects; one with its stitches off has
    // no links, so like a vector source the first new object goes in at the cursor.
    CNrvPrimitive* anchor = nullptr;
    if (src->GetKind() == PRIM_KIND_EMBROIDERY && src->IsGenerated()) {
        anchor = src;
    } else {
        CountAllStitches();
        LocateCursorStitch(m_nStitchTotal);
    }

    auto* added = new UNREDO_ATOM;
    added->nKind = UNDO_ATOM_ADDED;
    int index = 0;
    while (!lines.IsEmpty()) {
        CComplexline* line = lines.RemoveHead();
        const int lineClosed = closed && !spiral;
        CList<CTPoint, CTPoint> nodes;
        try {
            if (lineClosed && !line->m_listPoint.IsEmpty()) {
                if (keepStart) {
                    g_RestartRingAtPoint(start, line->m_listPoint);
                    start = line->m_listPoint.GetHead();
                    if (direction == 0) g_ClockWiseOflist(line->m_listPoint);
                    else g_CounterClockWiseOflist(line->m_listPoint);
                }
                g_IdCurveCtrlPoint(line->m_listPoint, nodes, g_bShapeOperateMode, line->m_bClosed ? 1 : 0);
            } else {
                if (para.m_nOPenLink && (index % 2) == 1) g_InvertedOrderPolyline(line->m_listPoint);
                g_IdCurveCtrlPoint(line->m_listPoint, nodes, g_bShapeOperateMode, 0);
            }
        } catch (CException* e) {
            e->Delete();
            nodes.RemoveAll();
        } catch (const std::exception&) {
            nodes.RemoveAll();
        }
        delete line;
        ++index;
        if (nodes.GetCount() < 2) continue;
        CNrvPrimitive* obj = MakeOffsetObject(this, nodes, lineClosed, spiral, para.m_nType);
        if (!obj) continue;
        if (obj->GetKind() == PRIM_KIND_VECTOR) {
            obj->SetNumber(NextObjectId());
            obj->SetSelected(1);
            obj->SetSelected(0);
            obj->RecalcBounds();
            m_listObject.AddTail(obj);
        } else if (anchor) {
            InsertObjectAfter(anchor, obj);
            anchor = obj;
        } else {
            RECT scratch;
            InsertObject(&scratch, obj, 0);
            anchor = obj;
        }
        obj->SetSelected(0);
        UniteFullBounds(out, obj);
        added->listObject.AddTail(obj);
    }
    item->listAtom.AddHead(added);

    if (para.m_bRepalceOrg) {
        auto* removed = new UNREDO_ATOM;
        removed->nKind = UNDO_ATOM_REMOVED;
        CollectStitchedObjectInfo(removed->listInfo);
        GetVectorObjectIds(removed->listVectorIds);
        if (src->GetKind() == PRIM_KIND_VECTOR) {
            RemoveObjectFromList(src);
            removed->bVectorRemoved = 1;
        } else {
            RemoveObject(src);
        }
        UniteFullBounds(out, src);
        removed->listObject.AddTail(src);
        item->listAtom.AddHead(removed);
        if (restore && m_StitchCursor.pOwner == src) restore = nullptr;
    }
    PushUndo(49, item);
    CountAllStitches();
    if (restore) SetStitchCursorToPos(restore);
    else LocateCursorStitch(m_nStitchTotal);
    m_pSink->EndWaitCursor();
    return out;
}
