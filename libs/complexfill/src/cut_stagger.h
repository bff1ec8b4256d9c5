// Rows cut into pieces one after the other get their cuts shifted against each other, so that
// the added needle points do not line up in a groove across the fill.
#pragma once

#include <cstddef>

#include "afx.h"
#include "common/stitchrec.h"

namespace plorwin {

class CCutStagger {
public:
    // The shift, as a share of a piece, of the cuts of the next row (dx, dy its run) cut into
    // pieces `piece` long, of which the end ones may grow to `longest`: cut i of n lies at
    // (i + shift) / n of the row. A row that runs against the one before is measured from its
    // far end, so that the shifts lie along the rows' common direction.
    double Next(double dx, double dy, double piece, double longest);
    // The shift of a further stitch of the row Next was last asked for: the row's own step
    // along the common direction, for pieces of this stitch.
    double Again(double dx, double dy, double piece, double longest) const;

private:
    size_t m_nRow = 0;
    double m_dRefX = 0, m_dRefY = 0;
};

// Splits stitches longer than t into floor(length / l) + 1 equal pieces, as the engines' split of
// long stitches does: between two jump points into jumps; any other into stitches that sew,
// whose cuts move from row to row (CCutStagger) with no piece longer than t.
void g_SplitLongStitchesStaggered(CList<STITCH_PT>& stitches, double t, double l);
// The same for the stitches of one row, which share one shift: a row cut in several places keeps
// its cuts off those of the rows before and after, however many long stitches it has.
void g_SplitLongStitchesOfRow(CList<STITCH_PT>& row, double t, double l, CCutStagger& stagger);

}  // namespace plorwin
