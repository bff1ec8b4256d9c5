// Splitting a filled shape (an outer contour and its holes) into satin columns.
#pragma once

#include "ostrel/ostrel_api.h"
#include "common/records.h"

// Columns of a letter: each new CTwainline holds two rails as open Bezier control lists running
// the same way and its cross lines as point pairs, the rail-1 point first, at the input's size
// and place; the columns are chained, each starting near where the one before it ends. The int
// is not used. The outlines are not changed; entries already in out stay as they are.
// 1 done (nothing appended when the shape cannot be split); 0 when refused (no outline, zero
// size, too large).
OSTREL_API int g_GetSplitOstrelOfWord(CTypedPtrList<CObList, CComplexline*>& outlines, int unused,
                                      CTypedPtrList<CObList, CTwainline*>& out);
// The same for outlines traced from a picture, worked at a larger size with finer cuts.
OSTREL_API int g_GetSplitOstrelOfImage(CTypedPtrList<CObList, CComplexline*>& outlines, int unused,
                                       CTypedPtrList<CObList, CTwainline*>& out);
// The pieces of the split as closed Bezier outlines, one per piece, at the input's size and place.
OSTREL_API int g_GetSplitOstrel2(CTypedPtrList<CObList, CComplexline*>& outlines, int unused,
                                 CTypedPtrList<CObList, CComplexline*>& out);
