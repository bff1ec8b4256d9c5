// The copy tools' design half: one full copy of the selection per placement, moved, turned and
// mirrored about the selection rectangle at the copy's offset, all as one undo step.
#include "model/placed_copies.h"

#include <cmath>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"

// Clones the selection once per placement, then moves, turns and mirrors each clone about the
// selection rectangle shifted by that placement's offset. The shared atom gathers the batches, so
// a single undo item covers them. The new copies end up selected, and out receives the union of
// their full bounds, or stays all zero when there are no placements.
RECT& CNrvStyle::PlaceCopies(RECT& out, CList<CWreath, CWreath>& placements, int opCode, RECT selection)
{
    out = RECT{0, 0, 0, 0};
    // Built before anything is inserted, so it takes the old cursor stitch and stitch total.
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    POSITION statePos = nullptr;
    const int state = m_StitchCursor.pOwner ? GetCursorEditState(statePos) : 0;
    CNrvPrimitive* anchor = GetLastSelectedInStitchOrder();
    const double pi = 2.0 * std::asin(1.0);

    CObList all;
    CNrvPrimitive* prev = anchor;
    for (POSITION w = placements.GetHeadPosition(); w;) {
        const CWreath& place = placements.GetNext(w);
        CObList copies;
        CList<int, int> ids;
        CloneSelectedObjects(copies);
        GetSelectedIdsInStitchOrder(ids);
        CList<CPoint, CPoint> numberMap;
        // The next batch follows this one's last object; a null result leaves the insertion point
        // unchanged.
        if (CNrvPrimitive* last = InsertCopyBatch(copies, ids, numberMap, prev, atom, nullptr, 1)) prev = last;
        for (POSITION p = copies.GetHeadPosition(); p;) {
            auto* c = static_cast<CNrvPrimitive*>(copies.GetNext(p));
            c->Move(place.dx, place.dy);
            CRect r(selection);
            r.OffsetRect(place.dx, place.dy);
            // Integer halves: x from 0 to 101 moved by 30 gives (30 + 131) / 2 = 80.
            CTPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            c->RotateAboutPoint(centre, place.angle * pi / 180.0);
            switch (place.mirror) {
            case 1:
            case 2:
                c->MirrorAboutCentre(r, place.mirror, 1);
                break;
            case 3:
                c->MirrorAboutCentre(r, 1, 1);
                c->MirrorAboutCentre(r, 2, 1);
                break;
            case 4:
                c->MirrorAboutLine(CPoint(place.x1, place.y1), CPoint(place.x2, place.y2), 1);
                break;
            default:
                break;
            }
            // Kept unselected until the loops end, so the next placement clones the originals and
            // not these copies.
            c->SetSelected(0);
            RECT b;
            c->GetFullBounds(b);
            CRect u(out);
            // UnionRect ignores an empty rectangle, so the zero start does not pull the bounds to
            // the origin.
            u.UnionRect(u, CRect(b));
            out = u;
            all.AddTail(c);
        }
    }
    for (POSITION p = all.GetHeadPosition(); p;) static_cast<CNrvPrimitive*>(all.GetNext(p))->SetSelected(1);
    RecalcGroupBounds();
    CountAllStitches();
    if (state == 1 && statePos) SetStitchCursorToPos(statePos);
    else if (state == 2 && GetLastSelectedInStitchOrder()) SetStitchCursorToObjectEnd(GetLastSelectedInStitchOrder());
    else LocateCursorStitch(m_nStitchTotal);
    atom->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(atom);
    PushUndo(opCode, item);
    UpdateSelectionRect();
    return out;
}
