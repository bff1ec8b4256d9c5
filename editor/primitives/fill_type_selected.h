// The masked fill setter of the centre-input, column and ellipse objects: copies only the fill
// values whose flag is set.
#pragma once

#include "common/params/stitch_params.h"

// The three values after the stitch type (and, with withCloud, the cloud's outline distance)
// where flagged; with the type's flag the new type and its whole value block, else the flagged
// values of the current type's block. withCloud is the column form: its contour values 8 and 9
// come only with the chord switch's flag and a switch turned on.
void g_SetFillTypeSelected(CStitchFillType& to, const CStitchFillType& from, const CStitchFillData& mask,
                           bool withCloud);

// The column form (with the cloud's outline distance) for an object that stitches only with one
// fill type: of the type blocks only that type's is copied, whole when the type is set to it,
// else its flagged values while the object has it.
void g_SetFillTypeSelectedOfType(CStitchFillType& to, const CStitchFillType& from, const CStitchFillData& mask,
                                 int onlyType);
