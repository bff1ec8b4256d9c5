// Operation bodies that several embroidery object classes answer alike: the point hit test that
// asks the object's own outline test, the head and tail swap and its update test; and the run
// kind that the model, undo and lists read off run and manual stitch objects.
#pragma once

#include "afx.h"

class CDcSelection;
class CNrvPrimitive;
class CPen;
struct DRAW_PARA;

// The object's own outline test (HitTestOutline) at the context's point.
int g_HitTestPointByOutline(CNrvPrimitive* obj, DRAW_PARA* dp);
// Swaps the start and end points, reverses the stitches (not the outline) and updates the links.
// Answers 1.
int g_SwapStartEnd(CNrvPrimitive* obj);
// 1 when the object's generated flag is set.
int g_CanSwapStartEnd(const CNrvPrimitive* obj);

// The run kind of a run object (type 14) or a manual stitch object (type 15); 0 for others.
int g_GetRunKind(const CNrvPrimitive* obj);

// rc grown to take in r; unlike UnionRect a flat or point rectangle counts too.
void g_GrowRect(CRect& rc, const RECT& r);
// rc grown by the stitch bounds of the object's links and, when it hosts embedded objects, by
// each embedded object's bounds and link stitches (through the last link of its chain).
void g_UniteLinkAndEmbedBounds(CNrvPrimitive* obj, CRect& rc);
// An axis of the bounds narrower than half a millimetre widened to it about its middle.
void g_WidenToMinimumSize(CRect& rc);
// The outline pen of an embroidery object: the selection pen for a selected, unlocked object in
// the select mode, else the shared outline pen when the context shows stitch lines, else a pen of
// the object's thread colour (made in thread, which must outlive sel).
void g_SelectOutlinePen(CDcSelection& sel, CPen& thread, const CNrvPrimitive& obj, const DRAW_PARA* dp);
// The first checks of an outline hit test: the bounds meet the visible area and the context's
// point lies within the bounds grown by tol.
int g_PointNearBounds(const DRAW_PARA* dp, const RECT& rcBound, double tol);
