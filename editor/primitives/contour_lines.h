// The work on a list of closed contours that the objects with holes share (the grouped vector
// curve and the complex fill): one outer contour (hole flag 0) and its holes (1), each a closed
// node list of anchors and cubic controls. The owning object passes what these bodies need of
// it (its bounds, flags and colour) as arguments.
#pragma once

#include "afx.h"
#include "afxgdi.h"
#include "common/records.h"
#include "common/tpoint.h"

struct DRAW_PARA;

typedef CTypedPtrList<CObList, CComplexline*> CComplexlineList;

// ---- Contours as records ---------------------------------------------------------------------
// Flags the line with the largest stored rectangle (area in doubles; the earlier on ties) as the
// outer contour and every other as a hole; answers the outer line, null for an empty list.
CComplexline* g_ChooseOuterLine(CComplexlineList& lines);
// The first line flagged as the outer contour, or null.
CComplexline* g_FindOuterLine(CComplexlineList& lines);
// A new line with src's flags, rectangle and a copy of its nodes.
CComplexline* g_CopyLine(const CComplexline& src);
// Appends a copy of every line of src to dst.
void g_CopyLines(const CComplexlineList& src, CComplexlineList& dst);
// Deletes every line and empties the list.
void g_DeleteLines(CComplexlineList& lines);
// Bounds of the flattened closed contour; empty for a contour without nodes.
CRect g_FlatLineBounds(CList<CTPoint, CTPoint>& pts);

// ---- Bounds and geometry ---------------------------------------------------------------------
// Grows an axis narrower than 5 mm (500 units) by that much, half on each side, so that a thin
// shape can still be picked.
void g_GrowToPickSize(CRect& rc);
// Gives every line the bounds of its flattened contour and answers their union, widened by 500
// units on an axis narrower than 500.
CRect g_RecalcLineBounds(CComplexlineList& lines);
// out := the outer contour's nodes, closed := 1; out stays as it is when there is no outer line.
void g_GetOuterControlPoints(CComplexlineList& lines, CList<CTPoint, CTPoint>& out, int& closed);
// Every line's nodes replaced by an arc-and-line fit of them.
void g_RebuildLineCurves(CComplexlineList& lines);

// ---- Hit tests -------------------------------------------------------------------------------
// 1 when the polyline crosses any flattened contour.
int g_LinesHitTestPolyline(CComplexlineList& lines, CList<CTPoint, CTPoint>& polyline);
// The context's point within tol of a contour: the bounds must meet the visible area and, widened
// by the rounded tolerance, hold the point.
int g_LinesHitTestOutline(const DRAW_PARA* dp, CComplexlineList& lines, const RECT& rcBound, double tol);
// 1 when pt lies within tol of a contour's path.
int g_LinesHitTestPath(CComplexlineList& lines, CTPoint pt, double tol);

// ---- Node editing ----------------------------------------------------------------------------
// 1 when deleting the selected nodes would leave every contour with fewer than 3 anchors.
int g_LinesDeleteLeavesTooFewNodes(CComplexlineList& lines);
// The context's point, as a smooth node when asked, inserted on the first contour that passes within
// the capture tolerance; 1 when one took it.
int g_LinesInsertNode(CComplexlineList& lines, const DRAW_PARA* dp, int smooth);
// The selected nodes deleted contour by contour; a contour left with fewer than 3 anchors goes, and a
// vanished outer hands its place to the largest. 1 when anything changed.
int g_LinesDeleteSelectedNodes(CComplexlineList& lines);
// The selected nodes of every contour made smooth; 1 when any changed.
int g_LinesSmoothSelectedNodes(CComplexlineList& lines);
// Anchors inside rc (left and top in, right and bottom out) become selected, every other point not.
void g_LinesSelectNodesInRect(CComplexlineList& lines, const RECT& rc);
int g_LinesHasNodeInRect(CComplexlineList& lines, const RECT& rc);
int g_LinesHasSelectedNode(CComplexlineList& lines);
int g_LinesHasSelectedSmoothNode(CComplexlineList& lines);
int g_LinesHasSelectedCornerNode(CComplexlineList& lines);
int g_LinesHasSelectedAsymmetricNode(CComplexlineList& lines);

// ---- Drawing ---------------------------------------------------------------------------------
// Every contour scaled by a handle drag, drawn as the input outline.
void g_DrawLinesScalePreview(DRAW_PARA* dp, CComplexlineList& lines, int handle, const RECT& rcOld, int dx, int dy,
                             int centred);
// The draw-and-print outline pass: the selected-outline pen for a selected, unlocked object in
// the select mode, else the shared outline pen while stitch lines are shown, else a one-pixel pen
// of the object's colour; every contour as a closed path.
void g_DrawLinesSelected(DRAW_PARA* dp, CComplexlineList& lines, const RECT& rcBound, int selected, int locked,
                         COLORREF colour);
