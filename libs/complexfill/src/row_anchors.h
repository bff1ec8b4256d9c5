// Copies of a small figure laid along fill rows: anchors (StitchType 10) at a fixed step along
// each row, the figure moved to the origin and turned to the rows, a copy at every anchor, and
// where a line meets the copies. Lengths are kernel units.
#pragma once

#include "kernel_records.h"
#include "scanlines.h"

namespace plorwin {

// Replaces the row's points after its first by anchors from -|offset| on, every spacing x
// factor, up to less than one step past the row's old end; the first point and the anchors get
// Kind 254 when flag is set, else 1.
void g_LayRowAnchors(double spacing, double offset, double factor, LINKLIST& row, int flag);
// Anchors on every row, row c shifted by c x shift and its i-th point lowered by i x drop.
void g_LayAnchorsOnRows(double spacing, double shift, double drop, LINKLIST& points, LINKLIST& segments);
// A copy of the figure after every anchor, each with its copy number.
void g_CopyPatternAtAnchors(const LINKLIST& figure, LINKLIST& points, LINKLIST& segments);
// The figure's first point to the origin, then turned by the direction line's angle.
void g_MoveFigureToRow(LINKLIST& figure, const LINKLIST& direction);
// False when the line from first to end lies outside the box. Otherwise inserts the line's
// crossings with the figure copies (figFirst..figLast), removing first the line points inside a
// copy when cleanup is set, and returns true.
bool g_CutLineAtFigures(LINKLIST& linePoints, LINKNODE*& first, LINKNODE*& end, LINKNODE* figFirst,
                        LINKNODE* figLast, const ROTATED_BOX& box, const LINKLIST& figure, int cleanup);
// Frees the line points inside a figure copy (never a cut point, StitchType 6); first and end
// move on when their point goes.
void g_RemovePointsInsideFigures(LINKLIST& linePoints, LINKNODE*& first, LINKNODE*& end, LINKNODE* figFirst,
                                 LINKNODE* figLast, const LINKLIST& figure);

}  // namespace plorwin
