// Operation bodies that several embroidery object classes answer alike: the point hit test that
// asks the object's own outline test, the head and tail swap and its update test; and the run
// kind that the model, undo and lists read off run and manual stitch objects.
#pragma once

#include "afx.h"

class CNrvPrimitive;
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
