// The masked fill setter of the centre-input, column and ellipse objects: copies only the fill
// values whose flag is set.
#pragma once

#include "common/params/stitch_params.h"

// The three values after the stitch type (and, with withCloud, the cloud's outline distance)
// where flagged; with the type's flag the new type and its whole value block, else the flagged
// values of the current type's block.
void g_SetFillTypeSelected(CStitchFillType& to, const CStitchFillType& from, const CStitchFillData& mask,
                           bool withCloud);
