// Cutting a group of closed outlines along a drawn line.
#pragma once

#include "ostrel/ostrel_api.h"
#include "common/records.h"

// Cuts the outlines (outer contours with their holes; only read) along the open line cut (Bezier
// controls allowed) and appends one new list per part to groups: the part's outer contour first,
// then its holes. Lists and lines belong to the caller. A refused or failed cut appends nothing.
OSTREL_API void g_ManualSplitGroupVector(CList<CTPoint, CTPoint>& cut, CTypedPtrList<CObList, CComplexline*>& outlines,
                                         CList<CList<CComplexline*, CComplexline*>*, CList<CComplexline*, CComplexline*>*>& groups);
