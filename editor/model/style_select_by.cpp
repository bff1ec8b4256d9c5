// Selecting the objects that carry chosen bead signals, sequin kinds or stitch kinds, and the
// size and position typed for the selection.
#include <memory>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"
#include "quorith/numbers.h"
#include "records/unit_conversions.h"

namespace {

// Both the typed geometry and ResizeSelection record their undo step under this code.
constexpr int OP_SIZE_POSITION = 32;
// The lower right corner moves when the size changes.
constexpr int HANDLE_LOWER_RIGHT = 5;

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// Reads the value from a local outline record that GetOutlineType fills in; SequinKind works the
// same way.
int BeadSignal(const CNrvPrimitive* o)
{
    CStitchOutlineType t;
    o->GetOutlineType(t);
    return t.m_BeadRun.m_nBeadType;
}

int SequinKind(const CNrvPrimitive* o)
{
    CStitchOutlineType t;
    o->GetOutlineType(t);
    return t.m_SequinRun.m_nSequinType;
}

int StitchKind(const CNrvPrimitive* o) { return o->GetStitchTypeIndex(); }

int Round(double v) { return g_FloatToInt(v); }

}  // namespace

// Replaces the current selection with the objects that match any of the values. An empty list
// therefore leaves nothing selected.
void CNrvStyle::SelectByValue(CList<int, int>& values, int (*value)(const CNrvPrimitive*))
{
    DeselectAll();
    for (POSITION v = values.GetHeadPosition(); v;) {
        const int wanted = values.GetNext(v);
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (o->GetKind() != PRIM_KIND_EMBROIDERY || !o->IsVisible() || o->IsLocked()) continue;
            if (value(o) != wanted) continue;
            // A match inside a group selects its top group instead, so members that did not match
            // come along with it.
            if (o->IsTopLevel()) o->SetSelected(1);
            else if (CNrvPrimitive* top = GetTopGroupOf(o)) top->SetSelected(1);
        }
    }
    UpdateSelectionRect();
}

void CNrvStyle::SelectByBeadSignal(CList<int, int>& values) { SelectByValue(values, BeadSignal); }
void CNrvStyle::SelectBySequinSignal(CList<int, int>& kinds) { SelectByValue(kinds, SequinKind); }
void CNrvStyle::SelectByStitchKind(CList<int, int>& kinds) { SelectByValue(kinds, StitchKind); }

int CNrvStyle::ApplySelectionGeometry(int height, int width, int centreX, int centreY)
{
    SELECTION_SIZE_INFO info;
    GetSelectionSizeInfo(info);
    // Values equal to the present ones count as no change, so retyping the same numbers does
    // nothing.
    const int resize = width != info.nWidth || height != info.nHeight;
    const double dW = g_LengthToCoord((width - info.nWidth) / 100.0);
    const double dH = g_LengthToCoord((height - info.nHeight) / 100.0);
    const int moveX = centreX != info.nCentreX;
    const int moveY = centreY != info.nCentreY;
    const int tx = Round(g_LengthToCoord(centreX / 100.0) + DESIGN_ORIGIN);
    // The typed Y grows upwards while design coordinates grow downwards, hence the subtraction.
    const int ty = Round(DESIGN_ORIGIN - g_LengthToCoord(centreY / 100.0));
    return ApplyGeometry(resize, dW, dH, moveX, moveY, tx, ty);
}

// The zero targets are never used as positions, because ApplyGeometry swaps in the present centre
// for an axis that does not move.
int CNrvStyle::ResizeSelection(double dW, double dH) { return ApplyGeometry(1, dW, dH, 0, 0, 0, 0); }

int CNrvStyle::ApplyGeometry(int resize, double dW, double dH, int moveX, int moveY, int tx, int ty)
{
    // Both records stay in smart pointers until PushUndo, so the early return below frees them.
    auto item = std::make_unique<UNREDO_ITEM>(m_nCursorStitch, m_nStitchTotal);
    auto atom = std::make_unique<UNREDO_ATOM>();
    atom->nKind = UNDO_ATOM_CHANGED;
    // Must be a copy: m_rcSelect is recalculated inside the loop, yet all objects have to scale
    // against the same starting rectangle.
    const CRect K = m_rcSelect;
    const int cx = (K.left + K.right) / 2;
    const int cy = (K.top + K.bottom) / 2;
    if (!moveX) tx = cx;
    if (!moveY) ty = cy;
    CObList regenerated;
    if (resize || moveX || moveY) {
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (!o->IsSelected() || !o->IsVisible() || o->IsLocked()) continue;
            CNrvPrimitive* clone = nullptr;
            // The clone has to be taken before the object is scaled or moved, since it is the
            // state that undo brings back.
            o->CloneWithStitches(&clone);
            if (clone) atom->listObject.AddTail(clone);
            if (resize) {
                o->ScaleByHandle(K, HANDLE_LOWER_RIGHT, Round(dW), Round(dH), 0, 0);
                UpdateSelectionRect();
                // Growing from the lower right shifts the centre by half the growth. With dW = 10
                // the object goes back by 5, which keeps the selection centred.
                o->Move(Round(cx - dW * 0.5) - cx, Round(cy - dH * 0.5) - cy);
                UpdateSelectionRect();
            }
            if (moveX || moveY) {
                o->Move(tx - cx, ty - cy);
                UpdateSelectionRect();
            }
            if (o->GetKind() != PRIM_KIND_EMBROIDERY) continue;
            if (resize) {
                regenerated.AddTail(o);
                o->GenerateStitches();
            }
            o->UpdateLinks();
            o->RecalcBounds();
        }
    }
    // Group bounds depend on their members, so they wait until the loop has finished.
    RecalcGroupBounds();
    // Nothing was recorded, so no undo step is pushed and the redo list survives.
    if (atom->listObject.IsEmpty()) return 0;
    UpdateSelectionRect();
    item->listAtom.AddHead(atom.release());
    PushUndo(OP_SIZE_POSITION, item.release());
    CountAllStitches();
    // The list is empty after a plain move, because only resizing generates new stitches.
    RestoreCursorAfterEdit(regenerated);
    return 1;
}
