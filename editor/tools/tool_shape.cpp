// The reshape tool: picking the object and its nodes, node drags, frames, insertion and keys.
// The node menu's commands are in tool_shape_commands.cpp.
#include "tools/tool_shape.h"

#include <QApplication>

#include <cmath>

#include "afxkeystate.h"
#include "afxvkeys.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "model/undo_records.h"
#include "primitives/complex.h"
#include "primitives/letter.h"
#include "primitives/nrvprimitive.h"
#include "quorith/angles.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"
#include "view/nrvembview.h"

namespace {

// Shows the wait cursor for as long as the object lives. Qt stacks override cursors, so the
// restore in the destructor must match the set exactly, on every way out of the scope.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

constexpr int TYPE_SATIN_COLUMN = 10;
constexpr int TYPE_TWO_SIDE_COLUMN = 11;
constexpr int TYPE_COMPLEX_FILL = 13;

// Objects whose outline nodes start a drag on the right button instead of opening the menu.
bool KeepsRightDrag(int type) { return type == 21 || type == 22 || type == 23 || type == 27; }

// Switches the device context to XOR with a transparent background and puts the former settings
// back at the end of the scope. The context is used at once, so dp->pDC must not be null.
class XorMode {
public:
    explicit XorMode(DRAW_PARA* dp) : m_dc(dp->pDC)
    {
        m_rop = m_dc->SetROP2(R2_XORPEN);
        m_bk = m_dc->SetBkMode(TRANSPARENT);
    }
    ~XorMode()
    {
        m_dc->SetBkMode(m_bk);
        m_dc->SetROP2(m_rop);
    }
    // A copy would restore the old settings a second time.
    XorMode(const XorMode&) = delete;
    XorMode& operator=(const XorMode&) = delete;

private:
    CDC* m_dc;
    int m_rop, m_bk;
};

}  // namespace

CNrvTShape::CNrvTShape(CNrvEmbView* view) : CNrvTool(view) {}

// Forgets the object and all pending drawing without erasing anything, so whatever is still on
// screen has to be removed by a repaint.
void CNrvTShape::ResetState()
{
    m_nState = STATE_NONE;
    m_pObject = nullptr;
    m_ptDragStart = m_ptDragCurrent = CTPoint();
    for (int& v : m_nFrame) v = 0;
    m_bFrameActive = 0;
    m_bCtrl = 0;
    m_nHitKind = 0;
    m_nNudge = 0;
    m_bNudgeDrawn = 0;
    m_bNudgeActive = 0;
    m_nNudgeKey = 0;
    m_bDragDrawn = 0;
    m_bFrameDrawn = 0;
}

// Event handlers call this before touching m_pObject, since the design may have dropped the object
// since the last event. The drawn flags are cleared without erasing, because erasing a drag would
// need the object. A selection frame in progress is left alone.
void CNrvTShape::DropStaleObject()
{
    if (!m_pObject) return;
    CNrvStyle* style = GetActiveStyle();
    // Found by pointer: a stale object must not be read.
    if (style && style->m_listObject.Find(m_pObject)) return;
    m_pObject = nullptr;
    m_nState = STATE_NONE;
    m_bDragDrawn = m_bNudgeDrawn = m_bNudgeActive = 0;
    m_nNudge = 0;
}

RECT CNrvTShape::Extent()
{
    RECT rc{0, 0, 0, 0};
    if (CNrvStyle* style = GetActiveStyle()) style->GetSelectionExtent(rc);
    return rc;
}

// A null object gives an empty rectangle, which adds nothing to a union.
RECT CNrvTShape::FullBounds(CNrvPrimitive* obj)
{
    RECT rc{0, 0, 0, 0};
    if (obj) obj->GetFullBounds(rc);
    return rc;
}

// Stores a clone of the object as it is now, so it has to be called before the edit. Called later,
// undo would bring back the changed shape.
void CNrvTShape::RecordUndo()
{
    CNrvStyle* style = GetActiveStyle();
    if (!style || !m_pObject) return;
    auto* item = new UNREDO_ITEM(style->GetCursorStitchNumber(), style->GetStitchCount());
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_CHANGED;
    CNrvPrimitive* copy = nullptr;
    m_pObject->CloneWithStitches(&copy);
    if (copy) atom->listObject.AddTail(copy);
    item->listAtom.AddTail(atom);
    style->PushUndo(30, item);
}

// Finishes an edit. Embroidery objects need their stitches counted again before the stitch cursor
// is restored; other objects are just repainted. The area has to cover the object both before and
// after the change.
void CNrvTShape::AfterEdit(DRAW_PARA* dp, CRect area)
{
    CNrvStyle* style = GetActiveStyle();
    if (style && m_pObject && m_pObject->GetKind() == PRIM_KIND_EMBROIDERY) {
        style->CountAllStitches();
        CObList edited;
        edited.AddTail(m_pObject);
        style->RestoreCursorAfterEdit(edited);
        if (m_pView) m_pView->UpdateDesignStatus();
    }
    InvalidateDesignRect(dp, area);
}

// ---- activation -----------------------------------------------------------------------------------

void CNrvTShape::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_bSnap = 0;
    ResetState();
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    CObList selected;
    style->GetSelectedObjects(selected);
    CRect area;
    if (!selected.IsEmpty()) {
        // One object is edited at a time: the first of the selection stays selected and the others
        // are deselected.
        m_pObject = static_cast<CNrvPrimitive*>(selected.GetHead());
        style->DeselectAll();
        m_pObject->SetSelected(1);
        m_nState = STATE_EDIT;
        {
            XorMode xm(dp);
            m_pObject->RedrawNodes(dp);
        }
        if (m_pView) {
            m_pView->UpdatePropertyPages();
            m_pView->UpdatePropertyBar(-1);
        }
        area = FullBounds(m_pObject);
    }
    // The area covers the edited object, if there is one, and the rectangle the design reports for
    // the cursor's owner.
    area.UnionRect(area, CRect(style->GetCursorOwnerRectUnion()));
    if (!area.IsRectEmpty()) InvalidateDesignRect(dp, area);
}

void CNrvTShape::Deactivate(DRAW_PARA* dp)
{
    // The pending drag and the node marks are erased while the object and the drag points are
    // still known; only then are the fields cleared.
    DropStaleObject();
    if (m_pObject) {
        ErasePending(dp);
        DrawNodesXor(dp);
        m_pObject->BreakApart(dp, m_nHitKind);
        InvalidateDesignRect(dp, FullBounds(m_pObject));
    }
    m_pObject = nullptr;
    m_nState = STATE_NONE;
    m_nHitKind = 0;
}

// An arrow-key nudge counts as busy too, because it also runs in STATE_DRAG.
int CNrvTShape::IsInputBusy() { return m_bFrameActive || m_nState == STATE_DRAG ? 1 : 0; }

void CNrvTShape::GetCursorKind(DRAW_PARA* dp, int* kind)
{
    DropStaleObject();
    if (!kind || !dp) return;
    *kind = 0;
    // During a drag the cursor is fixed, without testing what lies under the pointer.
    if (m_nState == STATE_DRAG) {
        *kind = 9;
        return;
    }
    if (m_nState != STATE_EDIT || !m_pObject) return;
    int hit = 0;
    if (m_pObject->HitTestNodes(dp, dp->pt, hit)) {
        // The query also stores the kind of the node under the pointer; drags, nudges and the
        // smoothness key later pass m_nHitKind to the object.
        m_nHitKind = hit;
        *kind = hit == 3 || hit == 12 ? 10 : 9;
        return;
    }
    // Reached when no node was hit, so a node takes precedence over the path it lies on.
    if (m_pObject->HitTestPath(dp, dp->pt)) {
        const int type = m_pObject->GetObjectType();
        const bool column = type == TYPE_SATIN_COLUMN || type == TYPE_TWO_SIDE_COLUMN;
        // A cursor query carries no mouse flags: Ctrl is read from the keyboard.
        *kind = column && GetKeyState(VK_CONTROL) < 0 ? 10 : 8;
    }
}

// ---- drawing --------------------------------------------------------------------------------------

void CNrvTShape::DrawNodesXor(DRAW_PARA* dp)
{
    if (!m_pObject || !dp || !dp->pDC) return;
    XorMode xm(dp);
    m_pObject->DrawNodes(dp);
}

void CNrvTShape::DrawFrameXor(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    XorMode xm(dp);
    g_DrawSelectRect(dp, POINT{m_nFrame[0], m_nFrame[1]}, POINT{m_nFrame[2], m_nFrame[3]});
}

// Draws or erases the drag preview, depending on how often it has been called with the same state.
// For a nudge the points are derived afresh from the sum and the key: a sum of 30 with key 37
// gives (0, 0) to (-30, 0). Erase before changing m_nNudge or m_nNudgeKey, or the old preview
// stays behind.
void CNrvTShape::DrawDragXor(DRAW_PARA* dp)
{
    if (!m_pObject || !dp || !dp->pDC) return;
    XorMode xm(dp);
    if (m_bNudgeActive) {
        CTPoint to(0, 0);
        switch (m_nNudgeKey) {
        case 37: to.x = -m_nNudge; break;
        case 38: to.y = -m_nNudge; break;
        case 39: to.x = m_nNudge; break;
        case 40: to.y = m_nNudge; break;
        default: break;
        }
        // The pair is stored in the fields because OnKeyUp commits the nudge from them.
        m_ptDragStart = CTPoint(0, 0);
        m_ptDragCurrent = to;
    }
    m_pObject->DragNode(dp, m_ptDragStart, m_ptDragCurrent, m_nHitKind);
}

// Each part sets the flag that ErasePending tests later, so exactly what was drawn gets erased.
void CNrvTShape::DrawPending(DRAW_PARA* dp)
{
    if (m_bFrameActive) {
        DrawFrameXor(dp);
        m_bFrameDrawn = 1;
    }
    if (m_nState == STATE_DRAG) {
        DrawDragXor(dp);
        if (m_bNudgeActive) m_bNudgeDrawn = 1;
        else m_bDragDrawn = 1;
    }
}

// Must run before the frame, the drag points or the nudge fields change, since it repeats the
// drawing with their present values.
void CNrvTShape::ErasePending(DRAW_PARA* dp)
{
    if (m_bFrameDrawn) {
        DrawFrameXor(dp);
        m_bFrameDrawn = 0;
    }
    if (m_bDragDrawn || m_bNudgeDrawn) {
        DrawDragXor(dp);
        m_bDragDrawn = m_bNudgeDrawn = 0;
    }
}

// Puts back after a repaint what the flags say was visible. The flags themselves do not change, so
// the next erasing call still finds its counterpart.
int CNrvTShape::DrawOverlay(DRAW_PARA* dp)
{
    DropStaleObject();
    if (!m_pObject && !m_bFrameDrawn) return 0;
    if (m_pObject && m_nState > STATE_NONE) DrawNodesXor(dp);
    if (m_bFrameDrawn) DrawFrameXor(dp);
    if (m_bDragDrawn || m_bNudgeDrawn) DrawDragXor(dp);
    return 0;
}

// ---- buttons --------------------------------------------------------------------------------------

void CNrvTShape::SwitchObject(DRAW_PARA* dp, CNrvPrimitive* found, int refreshSelection)
{
    // The old object's nodes are erased before m_pObject is replaced, as DrawNodesXor works on
    // that field. A right click changes the edited object without touching the selection or the
    // property pages.
    CNrvStyle* style = GetActiveStyle();
    CRect area(FullBounds(found));
    const bool had = m_pObject != nullptr;
    if (m_pObject) {
        DrawNodesXor(dp);
        // The right button leaves the design's selection as it is.
        if (refreshSelection) m_pObject->SetSelected(0);
        area.UnionRect(area, CRect(FullBounds(m_pObject)));
    }
    m_pObject = found;
    {
        XorMode xm(dp);
        // The first object after none is drawn with RedrawNodes, as in Activate; a change from one
        // object to another uses DrawNodes.
        if (had) found->DrawNodes(dp);
        else found->RedrawNodes(dp);
    }
    m_nState = STATE_EDIT;
    if (refreshSelection) {
        style->DeselectAll();
        found->SetSelected(1);
        if (m_pView) {
            m_pView->UpdatePropertyPages();
            m_pView->UpdatePropertyBar(-1);
        }
    }
    // The selected look of both objects changes with the edited object.
    InvalidateDesignRect(dp, area);
}

// Inserts a node into the edited object as one undo step. The repaint area is collected before and
// after, because the new node may change the outline.
void CNrvTShape::InsertNodeAt(DRAW_PARA* dp, int smooth)
{
    WaitCursor wait;
    RecordUndo();
    CRect area(FullBounds(m_pObject));
    area.UnionRect(area, CRect(Extent()));
    // Tells ButtonUp that this click has done its work, so the release just returns to STATE_EDIT
    // and neither commits a drag nor finishes a frame.
    m_nState = STATE_INSERTED;
    m_pObject->InsertNode(dp, smooth);
    area.UnionRect(area, CRect(FullBounds(m_pObject)));
    area.UnionRect(area, CRect(Extent()));
    m_pObject->BreakApart(dp, m_nHitKind);
    AfterEdit(dp, area);
}

// Tries the targets in order of precedence: a handle of the edited object starts a drag or opens
// the menu, the object's own path gets a new node, another object becomes the edited one, and an
// empty spot starts a selection frame.
void CNrvTShape::ButtonDown(DRAW_PARA* dp, int right)
{
    DropStaleObject();
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    const CTPoint P = dp->pt;
    if (m_pObject) {
        // Ctrl counts for the left button only.
        m_bCtrl = right ? 0 : ((dp->nFlags & MK_CONTROL) ? 1 : 0);
        int hit;
        {
            XorMode xm(dp);
            hit = m_pObject->HitTestHandles(dp, P, m_nHitKind, m_bCtrl);
        }
        if (hit) {
            // Kind 1 under the right button opens the menu and leaves the state alone, so no drag
            // begins. The listed object types drag instead.
            if (right && m_nHitKind == 1 && !KeepsRightDrag(m_pObject->GetObjectType())) {
                if (m_pView) m_pView->ShowReshapePopupMenu();
                return;
            }
            // Both points start equal; if they still are on release, ButtonUp treats it as a plain
            // click and records no undo step.
            m_ptDragStart = m_ptDragCurrent = P;
            m_nState = STATE_DRAG;
            m_bDragDrawn = 0;
            return;
        }
    }
    CNrvPrimitive* found = nullptr;
    style->FindNodeEditObject(dp, &found);
    if (found && found == m_pObject) {
        if (found->GetObjectType() == LETTER_OBJECT_TYPE) {
            auto* text = static_cast<CNrvPLetter*>(found);
            // In a text, a click on a character that is not yet open for node editing, and not on
            // the baseline, toggles its editing instead of inserting a node.
            if (!text->HitTestBaseline(dp) && !text->IsNodeEditCharacterAt(dp)) {
                text->ToggleCharacterNodeEdit(dp);
                InvalidateDesignRect(dp, FullBounds(found));
                return;
            }
        }
        // The left button passes 0 for smooth and the right button 1.
        InsertNodeAt(dp, right);
        return;
    }
    if (found) {
        SwitchObject(dp, found, !right);
        return;
    }
    // The frame also starts when no object is being edited; the release then just erases it.
    m_nFrame[0] = m_nFrame[2] = P.x;
    m_nFrame[1] = m_nFrame[3] = P.y;
    m_bFrameActive = 1;
    m_bFrameDrawn = 0;
}

void CNrvTShape::OnLButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 0); }
void CNrvTShape::OnRButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 1); }

void CNrvTShape::OnMouseMove(DRAW_PARA* dp)
{
    DropStaleObject();
    CNrvTool::OnMouseMove(dp);
    const CTPoint P = dp->pt;
    if (m_bFrameActive) {
        if (m_bFrameDrawn) DrawFrameXor(dp);
        m_nFrame[2] = P.x;
        m_nFrame[3] = P.y;
        DrawFrameXor(dp);
        m_bFrameDrawn = 1;
    }
    // Mouse movement must not disturb a nudge, whose drag points come from the arrow keys.
    if (m_nState != STATE_DRAG || m_bNudgeActive || !m_pObject) return;
    if (m_bDragDrawn) DrawDragXor(dp);
    m_ptDragCurrent = P;
    // The fill direction line of a complex fill turns about its other end.
    const bool direction = m_pObject->GetObjectType() == TYPE_COMPLEX_FILL && m_nHitKind == 3;
    CTPoint other;
    bool endPicked = false;
    if (direction) {
        CTPoint a, b;
        static_cast<CNrvPComplex*>(m_pObject)->GetDirectionLine(a, b);
        // The end marked with bSelect 1 is the one being dragged, so the other end is the pivot.
        // If neither is marked, the drag goes on without snapping or an angle read-out.
        if (a.bSelect == 1 || b.bSelect == 1) {
            endPicked = true;
            other = a.bSelect == 1 ? b : a;
            // Snapped before the preview is drawn, so the preview and the later commit use the
            // same point.
            if (dp->nFlags & MK_CONTROL) g_ResetCurPointTo15(other, m_ptDragCurrent);
        }
    }
    DrawDragXor(dp);
    m_bDragDrawn = 1;
    if (endPicked) {
        // Converted to degrees and then turned by half a turn while staying within -180 to 180: 30
        // reads -150.00 and -30 reads 150.00.
        double angle = g_CalcuAngle(m_ptDragCurrent.x, m_ptDragCurrent.y, other.x, other.y) * 180.0 / (2 * std::asin(1.0));
        if (angle > 0) angle -= 180.0;
        else if (angle < 0) angle += 180.0;
        dp->strReadout1.Format(L"%.2f", angle);
        ShowMeasure(other, m_ptDragCurrent);
    }
}

// Ends whatever the press began: a node drag, an insertion or a frame. A nudge is left for OnKeyUp
// to finish, even if a button is released meanwhile.
void CNrvTShape::ButtonUp(DRAW_PARA* dp)
{
    DropStaleObject();
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    if (m_nState == STATE_DRAG && !m_bNudgeActive) {
        if (m_ptDragCurrent == m_ptDragStart) {
            ErasePending(dp);
            m_nState = STATE_EDIT;
            return;
        }
        WaitCursor wait;
        // The undo copy and the old bounds come first, then the preview is erased while the object
        // still has the shape it was drawn from, and only then is the edit committed. Changing
        // this order would store the wrong shape or leave XOR traces.
        RecordUndo();
        m_nState = STATE_EDIT;
        CRect area(FullBounds(m_pObject));
        area.UnionRect(area, CRect(Extent()));
        ErasePending(dp);
        m_pObject->CommitNodeEdit(dp, m_ptDragStart, m_ptDragCurrent, m_nHitKind);
        m_pObject->RecalcBounds();
        area.UnionRect(area, CRect(FullBounds(m_pObject)));
        area.UnionRect(area, CRect(Extent()));
        AfterEdit(dp, area);
        return;
    }
    if (m_nState == STATE_INSERTED) {
        m_nState = STATE_EDIT;
        return;
    }
    if (!m_bFrameActive) return;
    if (m_bFrameDrawn) DrawFrameXor(dp);
    m_bFrameDrawn = 0;
    m_bFrameActive = 0;
    // Without an edited object there are no nodes to pick, so the frame has no further effect.
    if (!m_pObject || m_nState != STATE_EDIT) return;
    CRect rc(m_nFrame[0], m_nFrame[1], m_nFrame[2], m_nFrame[3]);
    // A frame pulled to the left or upwards has its corners the wrong way round. One without width
    // or height is ignored below.
    rc.NormalizeRect();
    // Tested on a copy, so a frame that holds no node leaves m_nHitKind unchanged.
    int kind = m_nHitKind;
    if (rc.IsRectEmpty() || !m_pObject->HasNodeInRect(dp, rc, kind)) return;
    m_nHitKind = kind;
    // The nodes are erased with their old marks and drawn again with the new ones; selecting them
    // in between without this pair would leave both on screen.
    DrawNodesXor(dp);
    m_pObject->SelectNodesInRect(dp, rc);
    DrawNodesXor(dp);
}

void CNrvTShape::OnLButtonUp(DRAW_PARA* dp) { ButtonUp(dp); }
void CNrvTShape::OnRButtonUp(DRAW_PARA* dp) { ButtonUp(dp); }

// ---- keys -----------------------------------------------------------------------------------------

void CNrvTShape::OnKeyDown(DRAW_PARA* dp)
{
    DropStaleObject();
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    switch (dp->nChar) {
    case VK_ESCAPE: {
        if (m_pObject && m_nState > STATE_NONE) ErasePending(dp);
        // Read before the tool changes, because Deactivate clears the object.
        const RECT bounds = FullBounds(m_pObject);
        style->DeselectAll();
        style->UpdateSelectionRect();
        if (m_pView) m_pView->SelectIdleTool();
        InvalidateDesignRect(dp, bounds);
        break;
    }
    case VK_SPACE:
        // The setting gives Space two meanings: either it changes the smoothness of the picked
        // node, or it leaves the tool for the selection tool with the object still selected.
        if (g_bShapeOperateMode) {
            // Without an object the key is not the tool's.
            if (!m_pObject) break;
            // Marks the key as used by the tool.
            dp->bKeyTaken = 1;
            m_nState = STATE_EDIT;
            RecordUndo();
            CRect area(FullBounds(m_pObject));
            area.UnionRect(area, CRect(Extent()));
            if (m_pObject->ChangeNodeSmoothness(dp, m_nHitKind)) {
                area.UnionRect(area, CRect(FullBounds(m_pObject)));
                AfterEdit(dp, area);
            }
            break;
        }
        if (m_pObject) {
            ErasePending(dp);
            DrawNodesXor(dp);
            m_pObject->SetSelected(1);
            InvalidateDesignRect(dp, FullBounds(m_pObject));
        }
        dp->bKeyTaken = 1;
        style->UpdateSelectionRect();
        // Cleared before the switch, so that Deactivate finds no object; it would otherwise draw
        // the nodes once more, and in XOR that brings them back.
        m_pObject = nullptr;
        m_nState = STATE_NONE;
        if (m_pView) m_pView->SelectSelectionTool();
        break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // A nudge needs a picked node, and a positive scale because the step is divided by it.
        if (!m_pObject || !m_pObject->HasSelectedNode() || !(dp->dScale > 0)) break;
        m_bNudgeActive = 1;
        m_nState = STATE_DRAG;
        if (m_bNudgeDrawn) {
            DrawDragXor(dp);
            m_bNudgeDrawn = 0;
        }
        // Repeated presses add up, and the whole sum is committed once on release as a single undo
        // step. A sensitivity of 3 at scale 2 adds 150 design units; a larger scale gives a finer
        // step. The old preview was erased above because the sum changes here.
        m_nNudge += (int)g_FloatToInt(g_nCaptureSensitivity * 100.0 / dp->dScale);
        m_nNudgeKey = dp->nChar;
        DrawDragXor(dp);
        m_bNudgeDrawn = 1;
        break;
    case VK_DELETE:
        DeleteNodes(dp);
        break;
    default: break;
    }
}

// Commits the nudge when an arrow key is released. The arrow codes run from VK_LEFT to VK_DOWN
// without gaps, so a range test is enough.
void CNrvTShape::OnKeyUp(DRAW_PARA* dp)
{
    DropStaleObject();
    if (dp->nChar < VK_LEFT || dp->nChar > VK_DOWN) return;
    if (!m_pObject || !m_pObject->HasSelectedNode() || !m_bNudgeActive) return;
    if (m_bNudgeDrawn) DrawDragXor(dp);
    m_bNudgeDrawn = 0;
    RecordUndo();
    // The drag points were filled by the last DrawDragXor call; they are taken over before the
    // nudge state is reset.
    const CTPoint from = m_ptDragStart, to = m_ptDragCurrent;
    m_nNudge = 0;
    m_bNudgeActive = 0;
    m_nState = STATE_EDIT;
    // As for a mouse drag, the bounds before and after the commit are joined, so both outlines are
    // repainted.
    CRect area(FullBounds(m_pObject));
    area.UnionRect(area, CRect(Extent()));
    m_pObject->CommitNodeEdit(dp, from, to, m_nHitKind);
    m_pObject->RecalcBounds();
    area.UnionRect(area, CRect(FullBounds(m_pObject)));
    area.UnionRect(area, CRect(Extent()));
    AfterEdit(dp, area);
}
