// Node commands of the reshape tool on one path (a cubic control list): insert a node, toggle
// corner/smooth, delete, make symmetric, regenerate the curves, break apart, and the tests that
// enable them. In automatic curve mode (g_bShapeOperateMode non-zero) insertion, the toggle and
// deletion change only the anchors and regenerate every control point.
#pragma once

#include "afx.h"
#include "common/tpoint.h"

// point's kind byte is the kind wanted for the new node (2 smooth).
int g_InsertNodeOnPath(CList<CTPoint, CTPoint>& path, CTPoint point, double tol, int closed);
// Hand-edit insertion with tolerance 1.0, whatever the mode.
int g_InsertPointOnPath(CList<CTPoint, CTPoint>& path, CTPoint point, int closed);
// Splits the cubic s, c1, c2, e where point hits it: result[0..6] with kinds 0, 3, 3,
// point's kind, 3, 3, 0; non-zero on a hit.
int g_SplitBezierAtPoint(CTPoint s, CTPoint c1, CTPoint c2, CTPoint e, CTPoint point, CTPoint result[7], double tol);
int g_SmoothSelectedNodes(CList<CTPoint, CTPoint>& path, int closed);
int g_DeleteSelectedNodes(CList<CTPoint, CTPoint>& path, int closed);
int g_MakeSelectedNodesSymmetric(CList<CTPoint, CTPoint>& path, int closed);
// Regenerates every control point from the anchors as a closed path; always 1.
int g_RebuildPathCurves(CList<CTPoint, CTPoint>& path);
// Appends the part up to the selected point to first and the rest from it to second; always 1.
int g_SplitPathAtSelectedNode(CList<CTPoint, CTPoint>& path, CList<CTPoint, CTPoint>& first,
                              CList<CTPoint, CTPoint>& second);
// result = the closed path opened at its selected point (which ends it again); always 1.
int g_OpenPathAtSelectedNode(CList<CTPoint, CTPoint>& path, CList<CTPoint, CTPoint>& result);
int g_CanEditSelectedNode(CList<CTPoint, CTPoint>& path, int closed);
int g_HasSelectedSmoothNode(CList<CTPoint, CTPoint>& path, int closed);
int g_HasSelectedCornerNode(CList<CTPoint, CTPoint>& path, int closed);
int g_HasSelectedAsymmetricNode(CList<CTPoint, CTPoint>& path, int closed);
// Every point that is not a control point (kind 3), in order; dst is emptied first.
void g_CopyAnchorPoints(CList<CTPoint, CTPoint>& src, CList<CTPoint, CTPoint>& dst);
POSITION g_FindNextAnchor(CList<CTPoint, CTPoint>& path, POSITION pos);
POSITION g_FindPrevAnchor(CList<CTPoint, CTPoint>& path, POSITION pos);
