// Shape booleans of two outlines: weld, flatten, intersect, exclude, front-back, back-front, divide
// and combine. Points are in design units; a closed flag is nonzero for a closed outline.
//
// Every export empties out (dropping the pointers only: the caller owns what it held) and appends
// one new CComplexline per result outline, which the caller owns and deletes. A closed flag with
// an empty list raises CInvalidArgException* and leaves out untouched.
#pragma once

#include "afx.h"
#include "common/records.h"
#include "common/tpoint.h"
#include "zizodiviva/zizodiviva_api.h"

ZIZODIVIVA_API void g_ShapeWeld(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b,
                                int closedB, CTypedPtrList<CObList, CComplexline*>& out);
ZIZODIVIVA_API void g_ShapeFlatten(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b,
                                   int closedB, CTypedPtrList<CObList, CComplexline*>& out);
ZIZODIVIVA_API void g_ShapeIntersect(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b,
                                     int closedB, CTypedPtrList<CObList, CComplexline*>& out);
ZIZODIVIVA_API void g_ShapeExclude(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b,
                                   int closedB, CTypedPtrList<CObList, CComplexline*>& out);
ZIZODIVIVA_API void g_ShapeFrontBack(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b,
                                     int closedB, CTypedPtrList<CObList, CComplexline*>& out);
ZIZODIVIVA_API void g_ShapeBackFront(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b,
                                     int closedB, CTypedPtrList<CObList, CComplexline*>& out);
ZIZODIVIVA_API void g_ShapeDivide(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b,
                                  int closedB, CTypedPtrList<CObList, CComplexline*>& out);
ZIZODIVIVA_API void g_ShapeCombine(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b,
                                   int closedB, CTypedPtrList<CObList, CComplexline*>& out);

// Back-front keeping only the first result outline's points (out emptied first).
ZIZODIVIVA_API void g_ShapeBackFront(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b,
                                     int closedB, CList<CTPoint, CTPoint>& out);
