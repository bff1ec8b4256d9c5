// Building and cleaning point lists: ring outlines, polygon simplification, short corner segments,
// repeated points, rotation and the bounds of split lines.
#pragma once

#include "afx.h"
#include "common/records.h"
#include "common/tpoint.h"

// The flattened outer and inner outlines of a ring between the ellipses (a; b, c) and (d; e, f),
// the outer one starting at the axis end nearest g and the inner one near the outer's start.
void g_MakeRingOutlines(CTPoint a, CTPoint b, CTPoint c, CTPoint d, CTPoint e, CTPoint f, CTPoint g,
                        CList<CTPoint, CTPoint>* outer, CList<CTPoint, CTPoint>* inner);
// Replaces the polygon by its simplified, cleaned form; never leaves it empty when it had points.
void g_SimplifyPolygon(CList<CTPoint, CTPoint>& polygon, int closed);
// Drops corner points closer than 50 units to the next corner; a closed list ends at its start.
void g_DropShortCornerSegments(CList<CTPoint, CTPoint>& list, int closed);
// Of a run of equal points (x, y and kind) only the last stays.
void g_RemoveDuplicatePoints(CList<CTPoint, CTPoint>& list);
void g_RotatePointList(const CTPoint& centre, CList<CTPoint, CTPoint>& list, const double& angle);
CRect g_GetSplitListBoundRect(CTypedPtrList<CObList, CDefinedSplit*>& splits);
