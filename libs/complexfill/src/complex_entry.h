// The complex fill's road from the editor's records to finished stitches.
#pragma once

#include <vector>

#include "engine_table.h"

namespace plorwin {

// Fills the two work records from the editor's records and runs the engine of the fill's kind.
// 1 for a fill type that has a kind, else 0 (nothing run).
int g_DispatchFillEngine(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>& outline2, FILL_REGION& region2,
                         CStitchFillType& fill, CStitchEffect& effect,
                         CTypedPtrList<CObList, CDefinedSplit*>& splits, CList<STITCH_PT>& stitches);

// The effect record's values in the fill work record (texture pattern and split lines apart).
void g_CopyEffectToFillParam(const CStitchEffect& effect, FILL_PARAM& param);
// The fill type's block of the stitch work record and its kind byte; false for a type without a
// kind. Motif and pattern files are not read here.
bool g_CopyFillToStitchParam(const CStitchFillType& fill, STITCH_PARAM& stitch);

// The motif's stitches without their sequin codes; a missing or damaged file gives none.
void g_LoadMotifStitches(const CStitchMotif& motif, STITCH_PARAM& stitch);
// The pattern's lines appended to the set. The texture closes closed lines and keeps kind 0; the
// pattern repeat keeps the kinds and adds no point.
void g_LoadSplitSet(const CString& name, SPLIT_SET& set, bool texture);

// A length in hundredths of a millimetre as a byte of tenths, kept within 1..255.
BYTE g_TenthsByte(int hundredths);

// Appends the stitches as finished needle points: first flag on the first, last flag on the
// last unless it is also the first. With dropRepeats a stitch that lands in the design unit of
// the one appended before it is left out unless either is a jump or it carries a code.
void g_AppendStitchPositions(const std::vector<STITCH_PT>& stitches, CList<CStitchPos, CStitchPos>& out,
                             bool dropRepeats = false);

// Leaves out a penetration that repeats the one before it, both sewn, unless it carries a code:
// the needle would go twice into one hole. A last flag moves to the one kept.
void g_DropRepeatedPenetrations(CList<CStitchPos, CStitchPos>& stitches);

// The whole road for one call; out is appended to only when everything succeeded.
int g_CreateComplexStitchBody(CTypedPtrList<CObList, CComplexline*>& lines, CTPoint dirStart, CTPoint dirEnd,
                              CTypedPtrList<CObList, CDefinedSplit*>& splits, CTPoint start, CTPoint end,
                              CStitchFillType& fill, CStitchEffect& effect, CStitchConnectType& connect,
                              CList<CStitchPos, CStitchPos>& out);

}  // namespace plorwin
