// Making and measuring stitch lists, and fitting point, stitch and split lists into a preview box.
#pragma once

#include "afx.h"
#include "common/records.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"

// A stitch at every path point (a jump for node kind 9) with jumps dividing segments longer than
// nLongest + 10. An empty path raises the invalid-argument exception.
void g_MakeManualRunStitches(CList<CTPoint, CTPoint>& path, int nLongest, int nPiece, CList<CStitchPos, CStitchPos>& out);
// The run stitches sewn three times: S0, S1, S0, S1, S2, S1, ..., Sn.
void g_MakeManualTripleStitches(CList<CTPoint, CTPoint>& path, int nLongest, int nPiece,
                                CList<CStitchPos, CStitchPos>& out);
// Stitches (kind 3) dividing p1-p2 evenly at about dStep millimetres, end points left out.
void g_SplitLineToStitches(CList<CStitchPos, CStitchPos>& out, double dStep, CTPoint p1, CTPoint p2);
CRect g_GetPointListRect(const CList<CStitchPos, CStitchPos>& stitches);

// Scales a list down (never up) to fit the box and centres it with the box's corner at (0, 0).
void g_FitPointsToBox(int nBoxWidth, int nBoxHeight, CRect rcBound, CList<CPoint, CPoint>& points);
void g_FitStitchesToBox(int nBoxWidth, int nBoxHeight, CRect rcBound, CList<CStitchPos, CStitchPos>& stitches);
void g_FitCTPointsToBox(int nBoxWidth, int nBoxHeight, CRect rcBound, CList<CTPoint, CTPoint>& points);
void g_FitSplitListToBox(int nBoxWidth, int nBoxHeight, CRect rcBound,
                         CTypedPtrList<CObList, CDefinedSplit*>& splits);
