// Outlines and pictures of filled line sets.
#pragma once

#include "ostrel/ostrel_api.h"
#include "ostrel/polygon_simplify.h"
#include "common/records.h"

// Appends the outline of the area the lines cover (each line filled on its own, so holes fill
// too, borders widened by 0.4 mm of the working size): outer contours, and holes only where the
// union encloses background. fitCurves 1 gives closed Bezier control lists, 0 polygons. The input
// is not changed; nothing is appended when the set is empty or too large.
OSTREL_API void g_GetOutlineOflistPoint(CTypedPtrList<CObList, CComplexline*>& in, CTypedPtrList<CObList, CComplexline*>& out,
                                        int fitCurves);

// Writes a picture of the filled lines, black on white, one pixel per 0.2 mm, to path (the file
// type follows its extension). 1 when the file was written whole; otherwise 0 and a file that
// was there before is left as it was.
OSTREL_API int g_GetCreateImageOfComplexline(CTypedPtrList<CObList, CComplexline*>& lines, CString path);
