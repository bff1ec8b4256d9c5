// The work on one vector outline that the curve objects share: a node list of anchors and cubic
// control points with a closed flag. The closed and open curves hold one such list, the grouped
// curve and the complex fill one per contour; each calls these bodies with its own list.
#pragma once

#include "afx.h"
#include "afxgdi.h"
#include "common/params/text_vector_image_params.h"
#include "common/tpoint.h"

struct DRAW_PARA;

// ---- Flattening, bounds and pick tolerance -----------------------------------------------------
// The outline flattened (21 steps a cubic); a closed outline gets a copy of its first point so
// that the closing segment is an explicit last segment.
void g_FlattenOutline(CList<CTPoint, CTPoint>& pts, CList<CTPoint, CTPoint>& flat, int closed);
// Bounds of the flattened outline, widened by 500 units on an axis narrower than 500; empty for
// an empty outline.
CRect g_OutlineBounds(CList<CTPoint, CTPoint>& pts, int closed);
// The pick distance in design units at the context's zoom.
double g_CaptureTolerance(const DRAW_PARA* dp);
// The bounds meet the visible area and the context's point lies inside them (edges included).
int g_OutlinePreTest(const DRAW_PARA* dp, const RECT& rcBound);
// The draw-and-print pass: the bounds meet the clip rectangle and outlines are shown.
int g_OutlinePassVisible(const DRAW_PARA* dp, const RECT& rcBound);

// ---- Transforms (points only, bytes kept) ------------------------------------------------------
void g_MoveOutline(CList<CTPoint, CTPoint>& pts, int dx, int dy);
void g_RotateOutline(CList<CTPoint, CTPoint>& pts, CTPoint centre, double angle);
// Shears by dragging side 1 top, 2 right, 3 bottom, 4 left of rc from p1 to p2; a side of zero
// length, or another side, leaves the points as they are.
void g_SkewOutline(CList<CTPoint, CTPoint>& pts, const RECT& rc, int side, CTPoint p1, CTPoint p2);
// kind 1 about the vertical centre line of rc, 2 about the horizontal one; other kinds nothing.
void g_MirrorOutlineAboutCentre(CList<CTPoint, CTPoint>& pts, const RECT& rc, int kind);
void g_MirrorOutlineAboutLine(CList<CTPoint, CTPoint>& pts, CPoint a, CPoint b);
// The points of a selection-tool drag: mode 2 rotate about centre, 3 move, 4 skew by side.
// false for any other mode (nothing to draw).
bool g_TransformPreviewOutline(CList<CTPoint, CTPoint>& pts, int mode, int side, CTPoint centre, const RECT& rc,
                               CTPoint p1, CTPoint p2);
// One placed copy of the mirror-copy and array tools.
void g_PlacementOutline(CList<CTPoint, CTPoint>& pts, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                        const RECT& rc);

// ---- Hit tests on the flattened outline --------------------------------------------------------
// Within tol of the flattened outline.
int g_OutlineNear(CList<CTPoint, CTPoint>& pts, int closed, CTPoint p, double tol);
// The view's outline pick: the bounds meet the visible area, the context's point lies in the
// bounds grown by the tolerance, and the flattened outline passes within the tolerance of it.
int g_HitTestOutlineInView(const DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, int closed, const RECT& rcBound);
// Inside the flattened closed outline by the even-odd rule.
int g_OutlineContains(CList<CTPoint, CTPoint>& pts, CTPoint p);
// Every flattened point inside the lasso polygon; an empty outline answers 1.
int g_OutlineInLasso(CList<CTPoint, CTPoint>& pts, int closed, int n, float* xs, float* ys);
// The nearest point on the flattened outline within the context's tolerance, snapped to a corner
// or smooth anchor closer than the tolerance.
int g_SnapToOutline(const DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, int closed, CTPoint& out);

// Curve controls fitted to a closed piece of a shape operation (arcs in automatic-curve mode).
// Repeated points and a repeated first point are dropped first; a piece of fewer than three
// distinct points encloses nothing and answers 0.
int g_FitClosedPiece(CList<CTPoint, CTPoint>& piece, CList<CTPoint, CTPoint>& fitted);

// ---- Drawing -----------------------------------------------------------------------------------
// The view drawing of one outline: pen of line style, width and colour; a closed outline with a
// fill kind is filled with the fill colour, else the path is drawn as it is.
void g_DrawOutlineBody(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, int closed, const CVectorPara& para,
                       COLORREF penColour);
// The magic tool's hatched highlight of a closed outline.
void g_DrawOutlineHatched(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, const CVectorPara& para);
// The outline mapped into a box of a DC: with rcDesign null scaled down to fit its own bounds,
// else mapped from that design rectangle.
void g_DrawOutlineToDC(CDC* dc, CList<CTPoint, CTPoint>& pts, int closed, const CVectorPara& para,
                       const RECT& rcBox, const RECT* rcDesign);

// ---- Node editing ------------------------------------------------------------------------------
// Applies a reshape drag from `from` to `to`: mode 1 moves the selected anchors with their
// controls, mode 2 the selected control points (turning the opposite control of a smooth node);
// in automatic-curve mode only anchors move and the controls are rebuilt.
void g_CommitOutlineDrag(CList<CTPoint, CTPoint>& pts, CTPoint from, CTPoint to, int mode, int closed);
// The drag applied to a copy, drawn in the tool's XOR mode; the outline does not change.
void g_DrawOutlineDrag(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, CTPoint from, CTPoint to, int mode, int closed);
// The node display: outline, node marks, and tangents of shown control points.
void g_DrawOutlineNodes(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, int closed);
// Anchors inside rc (left and top in, right and bottom out) become selected, every other point not.
void g_SelectOutlineNodesInRect(CList<CTPoint, CTPoint>& pts, const RECT& rc);
int g_HasOutlineNodeInRect(CList<CTPoint, CTPoint>& pts, const RECT& rc);
// The first node whose 8-pixel square holds pt: kind 1 anchor, 2 control point (only while
// controls are shown and edited by hand; a hidden one ends the search with 0).
int g_HitTestOutlineNodes(const DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, CTPoint pt, int& kind);
// 1 when deleting the selected nodes would leave fewer than three anchors on a closed outline or
// two on an open one.
int g_DeleteLeavesTooFewAnchors(CList<CTPoint, CTPoint>& pts, int closed);
// Rounds the first selected corner between two corners (of an open outline, with both
// neighbours) by g_nShapeRoundCorner; 1 when one was rounded.
int g_RoundOutlineCorner(CList<CTPoint, CTPoint>& pts, int closed);
// 1 when exactly one selected corner between two corners has an angle below 150 degrees.
int g_CanRoundOutlineCorner(CList<CTPoint, CTPoint>& pts, int closed);

// ---- Curve records and output ------------------------------------------------------------------
class CNrvPrimitive;
class DL_Dxf;
class DL_WriterA;
// The class part of a curve record: version 0, shape code, node list, vector values. An unknown
// version refuses the file.
void g_SerializeCurveRecord(CArchive& ar, int& shapeCode, CList<CTPoint, CTPoint>& pts, CVectorPara& para);
// One LINE entity per flattened segment on layer "mainlayer", in millimetres.
void g_WriteOutlineDxf(DL_Dxf* dxf, DL_WriterA* writer, CList<CTPoint, CTPoint>& pts, int closed);
// The selected-outline colour for a selected, unlocked object in the select mode; else the line colour.
COLORREF g_CurvePenColour(const CNrvPrimitive& obj, const CVectorPara& para);
// The object's design still holds it.
int g_IsObjectHeld(const CNrvPrimitive& obj);
