// The reshape tool's node menu and its stepping to the next and previous object. Each editing
// command records its undo step before it asks the object, so a command that changes nothing
// still leaves a step.
#include <QApplication>

#include "model/nrvstyle.h"
#include "model/undo_records.h"
#include "primitives/close_curve.h"
#include "primitives/nrvprimitive.h"
#include "primitives/open_curve.h"
#include "quorith/bezier.h"
#include "records/draw_para.h"
#include "records/node_editing.h"
#include "tools/tool_shape.h"
#include "view/nrvembview.h"

namespace {

// Keeps the wait cursor up for the life of the instance. Qt stacks override cursors, so each set
// needs one restore, which the destructor gives on any return path; a copy would restore twice.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

constexpr int TYPE_CENTRE_INPUT = 12;
constexpr int TYPE_RUN = 14;

}  // namespace

// Runs op on the edited object between the undo copy and the repaint. op returns nonzero when it
// changed the object; on 0, AfterEdit is skipped. The state becomes STATE_EDIT even when no object
// is left to edit.
template <class Op> void CNrvTShape::EditCommand(DRAW_PARA* dp, Op op)
{
    DropStaleObject();
    m_nState = STATE_EDIT;
    if (!m_pObject) return;
    WaitCursor wait;
    RecordUndo();
    // The old bounds must be read before op changes them. If x ran from 0 to 100 and then runs
    // from 20 to 130, the area covers 0 to 130, so the old outline is wiped too.
    CRect area(FullBounds(m_pObject));
    area.UnionRect(area, CRect(Extent()));
    if (op(m_pObject)) {
        area.UnionRect(area, CRect(FullBounds(m_pObject)));
        area.UnionRect(area, CRect(Extent()));
        AfterEdit(dp, area);
    }
}

void CNrvTShape::DeleteNodes(DRAW_PARA* dp)
{
    DropStaleObject();
    m_nState = STATE_EDIT;
    CNrvStyle* style = GetActiveStyle();
    if (!m_pObject || !style) return;
    // When too few nodes would remain, the whole object goes through DeleteObjectWithUndo instead
    // of EditCommand, so RecordUndo adds no node-edit step.
    if (m_pObject->DeleteLeavesTooFewNodes()) {
        WaitCursor wait;
        const RECT bounds = FullBounds(m_pObject);
        CNrvPrimitive* obj = m_pObject;
        // Cleared before the delete so that the tool never holds an object that has left the
        // design.
        m_pObject = nullptr;
        style->DeleteObjectWithUndo(obj);
        InvalidateDesignRect(dp, bounds);
        if (m_pView) m_pView->UpdateDesignStatus();
        return;
    }
    EditCommand(dp, [&](CNrvPrimitive* o) { return o->DeleteSelectedNodes(dp, m_nHitKind); });
}

void CNrvTShape::ChangeNodeType(DRAW_PARA* dp)
{
    EditCommand(dp, [&](CNrvPrimitive* o) { return o->ChangeNodeSmoothness(dp, m_nHitKind); });
}

void CNrvTShape::MakeSymmetric(DRAW_PARA* dp)
{
    EditCommand(dp, [](CNrvPrimitive* o) { return o->MakeNodesSymmetric(); });
}

void CNrvTShape::RoundCorners(DRAW_PARA* dp)
{
    EditCommand(dp, [](CNrvPrimitive* o) { return o->RoundCorners(); });
}

void CNrvTShape::SwapStartEnd(DRAW_PARA* dp)
{
    EditCommand(dp, [](CNrvPrimitive* o) { return o->SwapStartEnd(); });
}

void CNrvTShape::AutoClose(DRAW_PARA* dp)
{
    DropStaleObject();
    m_nState = STATE_EDIT;
    CNrvStyle* style = GetActiveStyle();
    if (!m_pObject || !style) return;
    const int type = m_pObject->GetObjectType();
    if (type == TYPE_RUN || type == TYPE_CENTRE_INPUT) {
        EditCommand(dp, [](CNrvPrimitive* o) { return o->CloseOutline(); });
        return;
    }
    if (type != CNrvPOpenCurve::TYPE_CODE) return;

    // The open curve gives way to a closed curve of its nodes, as one step.
    WaitCursor wait;
    CNrvPrimitive* open = m_pObject;
    CList<CTPoint, CTPoint> points;
    int closed = 0;
    open->GetControlPoints(points, closed);
    // The cursor, stitch count and object lists are read before RemoveObjectFromList, so the step
    // describes the design with the open curve still in it.
    auto* item = new UNREDO_ITEM(style->GetCursorStitchNumber(), style->GetStitchCount());
    auto* removed = new UNREDO_ATOM;
    removed->nKind = UNDO_ATOM_REMOVED;
    style->CollectStitchedObjectInfo(removed->listInfo);
    style->GetVectorObjectIds(removed->listVectorIds);
    // The removed atom keeps this pointer, and the colour and vector settings are still read from
    // the object below, so it must not be deleted here.
    removed->listObject.AddTail(open);
    removed->bVectorRemoved = 1;
    CRect area(FullBounds(open));
    DrawNodesXor(dp);
    style->RemoveObjectFromList(open);
    CList<CTPoint, CTPoint> anchors, control;
    g_CopyAnchorPoints(points, anchors);
    g_ReGetTBCtrlPointList(anchors, control, 1);
    auto* curve = new CNrvPCloseCurve(style, control, SHAPE_POLYGON);
    curve->SetColorIndex(open->GetColorIndex());
    curve->SetColor(open->GetColor());
    CVectorPara para;
    open->GetVectorPara(para);
    curve->SetVectorPara(para);
    style->AddShapeObject(curve, 0);
    auto* added = new UNREDO_ATOM;
    added->nKind = UNDO_ATOM_ADDED;
    added->listObject.AddTail(curve);
    // Both atoms go into one item, so a single undo step covers the exchange. Adding each at the
    // head leaves the list as added, then removed.
    item->listAtom.AddHead(removed);
    item->listAtom.AddHead(added);
    style->PushUndo(30, item);
    m_pObject = curve;
    curve->SetSelected(1);
    area.UnionRect(area, CRect(FullBounds(curve)));
    InvalidateDesignRect(dp, area);
}

void CNrvTShape::BreakApart(DRAW_PARA* dp)
{
    DropStaleObject();
    m_nState = STATE_EDIT;
    CNrvStyle* style = GetActiveStyle();
    if (!m_pObject || !style) return;
    RECT area;
    style->BreakApartAtNode(area, m_pObject);
    // The marks are XORed off while the object is still whole; once its nodes have changed, the
    // same drawing would no longer cancel them.
    DrawNodesXor(dp);
    m_pObject->BreakApart(dp, m_nHitKind);
    m_pObject->SetSelected(1);
    CRect all(area);
    all.UnionRect(all, CRect(FullBounds(m_pObject)));
    // Editing ends here, so a following node command finds no object until one is picked again.
    m_pObject = nullptr;
    m_nState = STATE_NONE;
    InvalidateDesignRect(dp, all);
    if (m_pView) m_pView->UpdateDesignStatus();
}

// Moves editing to the neighbour in draw order. No undo step is recorded, as only the selection
// changes. When the result is 0, rc has not been written.
int CNrvTShape::StepObject(DRAW_PARA* dp, RECT& rc, int forward)
{
    DropStaleObject();
    CNrvStyle* style = GetActiveStyle();
    if (!m_pObject || !style) return 0;
    CNrvPrimitive* found = nullptr;
    const int ok = forward ? style->GetNextEditableInDrawOrder(m_pObject, &found)
                           : style->GetPrevEditableInDrawOrder(m_pObject, &found);
    if (!ok || !found) return 0;
    CRect area(FullBounds(m_pObject));
    // The marks drawn belong to m_pObject, so this call takes off the old object's marks and the
    // one after the switch puts on the new object's.
    DrawNodesXor(dp);
    m_pObject->SetSelected(0);
    m_pObject = found;
    DrawNodesXor(dp);
    found->SetSelected(1);
    m_nState = STATE_EDIT;
    area.UnionRect(area, CRect(FullBounds(found)));
    rc = area;
    return 1;
}

int CNrvTShape::EditNextObject(DRAW_PARA* dp, RECT& rc) { return StepObject(dp, rc, 1); }
int CNrvTShape::EditPrevObject(DRAW_PARA* dp, RECT& rc) { return StepObject(dp, rc, 0); }

// The enable queries are not pure reads: each drops a stale object first, so asking can end the
// editing.
int CNrvTShape::CanMakeCusp()
{
    DropStaleObject();
    return m_pObject ? m_pObject->HasSelectedSmoothNode() : 0;
}

int CNrvTShape::CanMakeSmooth()
{
    DropStaleObject();
    return m_pObject ? m_pObject->HasSelectedCornerNode() : 0;
}

int CNrvTShape::CanMakeSymmetric()
{
    DropStaleObject();
    return m_pObject ? m_pObject->HasSelectedAsymmetricNode() : 0;
}

int CNrvTShape::CanAutoClose()
{
    DropStaleObject();
    return m_pObject ? m_pObject->IsOutlineOpen() : 0;
}

int CNrvTShape::CanBreakApart()
{
    DropStaleObject();
    return m_pObject ? m_pObject->CanEditSelectedNode() : 0;
}

int CNrvTShape::CanRoundCorner()
{
    DropStaleObject();
    return m_pObject ? m_pObject->CanRoundCorners() : 0;
}

int CNrvTShape::CanSwapStartEnd()
{
    DropStaleObject();
    return m_pObject ? m_pObject->CanSwapStartEnd() : 0;
}

