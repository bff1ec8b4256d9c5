// Flagged copies of parameter records for the edits of a multiple selection: a field is copied
// when its flag in the record's twin is set.
#pragma once

#include "common/params/stitch_params.h"

void g_CopyLinkSelected(CStitchLink& dst, const CStitchLink& src, const CStitchLinkData& flags);
// Which effects an object takes depends on its type code; the has-sequins flag is never copied.
void g_CopyEffectSelected(CStitchEffect& dst, const CStitchEffect& src, const CStitchEffectData& flags, int typeCode);
// Copies effect index 0-11 when its switch differs; other indexes do nothing.
void g_CopyEffectItem(CStitchEffect& dst, const CStitchEffect& src, int index);
